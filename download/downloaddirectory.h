#pragma once

#include <QString>

// The private per-user directory that holds the downloads of every run; empty when there is no
// safe place.
QString privateDownloadDirectory();

// Where this run saves its downloads and the installation takes them from: a folder of its own
// below the private directory. Empty when there is no safe place (then nothing is saved).
QString downloadDirectory();

// The downloaded file's path, and the path of its detached signature beside it.
QString downloadedFilePath(const QString &fileName);
QString signaturePath(const QString &filePath);
