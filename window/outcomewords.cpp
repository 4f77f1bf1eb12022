#include "outcomewords.h"

#include "common/setupreport.h"
#include "hosts/pluginlayout.h"

namespace {

QString headlineOf(const SetupReport &report, stagepicture::Work work)
{
    const bool removal = work == stagepicture::Work::Removal;
    if (!report.allDone()) {
        if (report.done.isEmpty())
            return removal ? OutcomeWords::tr("Brixelle could not be removed.")
                           : OutcomeWords::tr("Brixelle could not be installed.");
        return removal ? OutcomeWords::tr("Brixelle has been removed only in part.")
                       : OutcomeWords::tr("Brixelle has been installed only in part.");
    }
    return removal ? OutcomeWords::tr("Brixelle has been removed.")
                   : OutcomeWords::tr("Brixelle has been installed.");
}

} // namespace

OutcomeWords OutcomeWords::of(const SetupReport &report, stagepicture::Work work)
{
    OutcomeWords words;
    words.headline = headlineOf(report, work);
    QStringList details;
    if (!report.allDone() && !report.done.isEmpty()) {
        QStringList done;
        for (const QString &label : report.done)
            done.append(pluginlayout::shownLabel(label).shown());
        details.append(OutcomeWords::tr("Done: %1.").arg(done.join(QStringLiteral(", "))));
    }
    if (report.failed()) {
        QStringList failures;
        for (const Phrase &failure : report.failures)
            failures.append(failure.shown());
        details.append(OutcomeWords::tr("Not done: %1.").arg(failures.join(QStringLiteral("; "))));
    } else if (report.interrupted) {
        details.append(OutcomeWords::tr("The rest was not done: the run was stopped."));
    }
    words.details = details.join(QLatin1Char(' '));
    return words;
}

QString OutcomeWords::spoken() const
{
    return details.isEmpty() ? headline : headline + QLatin1Char(' ') + details;
}
