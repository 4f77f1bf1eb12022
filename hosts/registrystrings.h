#pragma once

#include "common/phrase.h"

#include "platform/registry.h"

#include <QList>
#include <QString>

// An empty string means that the value is not set: failures are never reported.
QString readRegString(platform::RegistryRoot root, const QString &subKey, const QString &valueName);
// Always under the current user's root; whether it was stored. The log tells which, with the
// system's reason for a failure.
bool writeRegString(const QString &subKey, const QString &valueName, const QString &text);
// The system's reason for the last registry write or removal of this thread that failed.
QString registryFailure();
// The longest text a value holds whole.
constexpr int kMaxRecordedUnits = int(platform::kValueDataBytes / 2);
// Writes the value only when it will read back whole, and says whether it does.
bool recordRegString(const QString &subKey, const QString &valueName, const QString &text);
// Always under the local machine's root; appends subKey + '\' + name per direct sub-key.
void listRegSubKeys(const QString &subKey, QList<QString> &paths);
// Removes a key of the current user's root with everything below it. Whether it is gone
// afterwards: a key that was not there counts as removed.
bool deleteRegTree(const QString &subKey);

// Under the local machine's root, where the setup records what it did for the whole machine:
// a string (REG_SZ) or a number (REG_DWORD) of any length, creating missing keys on the way;
// whether it was written. And the removal of such a key with everything below it.
bool writeMachineString(const QString &subKey, const QString &valueName, const QString &text);
bool writeMachineNumber(const QString &subKey, const QString &valueName, quint32 number);
bool deleteMachineTree(const QString &subKey);

// Removes a key that holds nothing (no value, no sub-key), such as the maker's key once the
// plug-in's is gone; a key that holds anything stays.
void deleteKeyIfEmpty(platform::RegistryRoot root, const QString &subKey);

// Why the registry cannot be read, naming the part that cannot; empty when it can. An
// unreadable registry must never pass for one in which nothing is installed.
Phrase registryProblem();
