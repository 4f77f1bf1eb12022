#pragma once

#include "platform/registry.h"

#include <QList>
#include <QString>

using platform::RegistryRoot;

// An empty string means that the value is not set: failures are never reported.
QString readRegString(RegistryRoot root, const QString &subKey, const QString &valueName);
// Always under the current user's root.
void writeRegString(const QString &subKey, const QString &valueName, const QString &text);
// Always under the local machine's root; appends subKey + '\' + name per direct sub-key.
void listRegSubKeys(const QString &subKey, QList<QString> &paths);
// Removes a key of the current user's root with everything below it.
bool deleteRegTree(const QString &subKey);

// The plug-in's key under the current user's root, and the key of one 3ds Max version in it.
QString pluginKey();
QString pluginVersionKey(const QString &label);
