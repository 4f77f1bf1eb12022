#pragma once

#include <QString>

// The title of every box the window and its pages show, in the window's language.
QString boxTitle();
