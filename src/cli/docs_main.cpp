// larderon-docs: writes the manual page or the bash completion made from the command table, at
// build time, so that both say exactly what the program's own help says.
//   larderon-docs man OUT        the manual page larderon(1)
//   larderon-docs completion OUT the bash completion
#include "cli/bash_completion.h"
#include "cli/man_page.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace {

// The date of the manual page: SOURCE_DATE_EPOCH when the build sets it (reproducible packages),
// otherwise today.
QDate pageDate()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).date() : QDate::currentDate();
}

} // namespace

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 3 || (qstrcmp(argv[1], "man") != 0 && qstrcmp(argv[1], "completion") != 0)) {
        err << "Usage: larderon-docs man|completion OUT\n";
        return 2;
    }
    const QString text = qstrcmp(argv[1], "man") == 0 ? ManPage(pageDate()) : BashCompletion();
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0 || !out.flush()) {
        err << "larderon-docs: cannot write " << out.fileName() << ": " << out.errorString() << "\n";
        return 1;
    }
    return 0;
}
