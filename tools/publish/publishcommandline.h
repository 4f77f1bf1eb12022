#pragma once

#include "publishrun.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The publishing tool's command line: its options and their help, and what a run is given.
class PublishCommandLine
{
public:
    PublishCommandLine();

    // The exit code when the program ends here, having shown its help or refused the arguments;
    // none when options() is what to run.
    std::optional<int> read(const QStringList &arguments, QTextStream &out, QTextStream &err);
    PublishRun::Options options() const;

private:
    QCommandLineParser m_parser;
    const QCommandLineOption m_release;
    const QCommandLineOption m_key;
    const QCommandLineOption m_version;
    const QCommandLineOption m_lastVersion;
    const QCommandLineOption m_outFolder;
    const QCommandLineOption m_installerUrl;
};
