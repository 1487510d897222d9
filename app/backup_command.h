#pragma once

#include "base/reporter.h"

#include <QString>

class QWidget;
class ZebaOutliner;

// The day's backup of the outline's open log, made when a log is opened: the status line,
// empty when the day's copy was there already. A failure is only told there.
QString BackUpOpenLog(const ZebaOutliner& outliner);

// "Restore from Backup": lists the open log's backups with their days and sizes and opens the
// chosen one as a new log beside the open one, never over it. The status line, empty when
// nothing was done.
QString RestoreFromBackup(QWidget* owner, Reporter& reporter, ZebaOutliner& outliner);
