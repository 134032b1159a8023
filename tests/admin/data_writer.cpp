// Helper process of the backup tests: a second copy of the program at work. It adds projects
// "W000001", "W000002", ... to the data of DATA_DIR, one per transaction, and prints each number
// once its transaction is committed, until its standard input closes.
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "engine/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>

#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

// True once standard input is closed (the test is done with the writer).
bool InputClosed()
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0)
        return false;
    char byte;
    return ::read(STDIN_FILENO, &byte, 1) <= 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    SharedState &shared = Shared();
    shared.DatabasePath = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("data.abs"));
    shared.DbMaxConnections = 5;
    shared.DbMultiUser = true;
    QString error;
    const auto connection = OpenDataConnection(&error);
    if (!connection) {
        std::cout << "failed " << error.toStdString() << std::endl;
        return 1;
    }
    for (int number = 1; !InputClosed();) {
        Transaction transaction(connection->database());
        QSqlQuery insert(connection->database());
        insert.prepare(QStringLiteral("INSERT INTO project (PROJ_NO, PROJ_NAME) VALUES (:pproj_no, :pproj_name)"));
        insert.bindValue(QStringLiteral(":pproj_no"), QStringLiteral("W%1").arg(number, 6, 10, QLatin1Char('0')));
        insert.bindValue(QStringLiteral(":pproj_name"), QStringLiteral("written while a backup runs"));
        // A write that meets the backup's lock is tried again with the same number.
        if (transaction.begin(Transaction::Mode::Immediate, nullptr) && insert.exec() && transaction.commit(nullptr))
            std::cout << number++ << std::endl;
    }
    return 0;
}
