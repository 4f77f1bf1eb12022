#pragma once

#include <QStringList>

class QWidget;

// Asks, for each of `labels` whose download is older than what is installed, whether to install
// it all the same, and returns the rows the user agreed to. No is the default and Esc gives it:
// nothing newer goes by a key pressed in passing.
QStringList askAboutOlderDownloads(QWidget *parent, const QStringList &labels);
