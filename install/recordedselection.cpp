#include "recordedselection.h"

#include "common/localpath.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"

InstallSelection recordedSelection(const HostTable &hosts)
{
    InstallSelection selection;
    for (const QString &label : pluginrecord::versions(hosts))
        selection[label] = qMakePair(true, QDir(localPath(pluginrecord::pluginDirectory(label))));
    const QString library = pluginrecord::libraryDirectory();
    if (!library.isEmpty() || !selection.isEmpty())
        selection[pluginlayout::libraryLabel()] =
            qMakePair(!library.isEmpty(), QDir(localPath(library)));
    return selection;
}
