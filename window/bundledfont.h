#pragma once

// Makes the font the pages are designed with, carried in the resources, the application's font,
// so that text has the same metrics on every system. Does nothing the second time.
void useBundledFont();
