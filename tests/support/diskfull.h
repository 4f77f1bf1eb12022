#pragma once

#include <string>

// The system's own words for a full disk, as the program reports it: what a test expects when
// it fills a disk up.
std::u16string diskFullText();
