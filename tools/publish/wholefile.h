#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

class QFile;

// A file written whole or not at all: beside the target under another name, then renamed over
// it. False with the system's reason in why.
bool saveWholeFile(const QString &path, const QByteArray &bytes, QString &why);

// Hands an open file to take in blocks, so that memory stays bounded whatever its size. False
// when a read fails; the file's errorString() says why.
bool readFileInBlocks(QFile &file,
                      const std::function<void(const unsigned char *, std::size_t)> &take);
