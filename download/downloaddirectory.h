#pragma once

#include <QString>

// Where downloads are saved and the installation takes them from; empty when there is no safe
// place (then nothing is saved).
QString downloadDirectory();

// The downloaded file's path, and the path of its detached signature beside it.
QString downloadedFilePath(const QString &fileName);
QString signaturePath(const QString &filePath);
