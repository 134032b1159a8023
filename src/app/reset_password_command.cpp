/*
 * Gives one account a new password from the command line. The arguments are checked first. The
 * data folder is then selected and opened, and the typed name is matched the way the login window
 * matches it. The password is read either as one line from standard input (--stdin) or typed twice
 * on the terminal with HiddenTyping held. Emptiness and the PASSWD column's width are checked for
 * both ways of input, and the password is stored through AccountStore.
 */
#include "app/reset_password_command.h"

#include "app/command_output.h"
#include "app/hidden_typing.h"

#include "access/account_store.h"
#include "app/app_path.h"
#include "db/data_connection.h"
#include "db/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int fail(const QString &thai, const QString &english)
{
    return FailCommand("reset-password", thai, english);
}

int badUsage(const QString &why = {})
{
    return BadUsage("reset-password", why);
}

// The prompt goes to standard error and is flushed before reading, so it shows at once and
// standard output carries only the final line.
bool ask(const QString &prompt, QString *typed)
{
    ErrorStream() << prompt << Qt::flush;
    return ReadInputLine(typed);
}

} // namespace

int ResetPasswordCommand(const QStringList &arguments)
{
    QStringList rest = arguments;
    // --stdin may appear anywhere, and every copy of it is removed before the two positional
    // arguments are counted.
    const bool fromStdin = rest.removeAll(QStringLiteral("--stdin")) > 0;
    if (rest.size() != 2 || rest.at(0).startsWith(QLatin1String("--")) || rest.at(1).startsWith(QLatin1String("--")))
        return badUsage();
    // Without --stdin, the two prompts need a terminal to type on, so piped input is refused.
    if (!fromStdin && !StandardInputIsTerminal())
        return badUsage(QStringLiteral("standard input is not a terminal; give the password on it with --stdin"));
    // The folder is made absolute and given a trailing slash before it is selected.
    const QString folder = QDir(rest.at(0)).absolutePath() + QLatin1Char('/');
    const QString typedName = rest.at(1);

    QString error;
    if (!UseDataFolder(folder, &error))
        return fail(QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(rest.at(0)), error);
    const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
    if (!connection)
        return fail(QStringLiteral("เปิดฐานข้อมูลไม่ได้"), QStringLiteral("cannot open the database: %1").arg(error));
    const AccountStore store(connection->database());
    QList<Account> accounts;
    if (!store.accounts(&accounts, &error))
        return fail(QStringLiteral("อ่านรายชื่อผู้ใช้ไม่ได้"), QStringLiteral("cannot read the accounts: %1").arg(error));
    // The account the login window would find for the typed name.
    const int row = AccountStore::findLoginName(accounts, typedName);
    if (row < 0)
        return fail(QStringLiteral("ไม่พบผู้ใช้ %1").arg(typedName), QStringLiteral("no account is named '%1'").arg(typedName));
    // The account's stored name, not the typed one, is used from here on, in the prompt, the
    // update and the final line.
    const QString userName = accounts.at(row).userName;

    QString password;
    if (fromStdin) {
        if (!ReadInputLine(&password))
            return fail(QStringLiteral("ไม่ได้รับรหัสผ่าน"), QStringLiteral("standard input holds no password"));
    } else {
        // HiddenTyping is held for the whole block, through both prompts.
        const HiddenTyping hidden;
        QString again;
        if (!ask(QStringLiteral("รหัสผ่านใหม่ของ %1 (new password): ").arg(userName), &password)
            || !ask(QStringLiteral("รหัสผ่านอีกครั้ง (the same again): "), &again))
            return fail(QStringLiteral("ไม่ได้รับรหัสผ่าน"), QStringLiteral("the terminal gave no password"));
        if (password != again)
            return fail(QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง"), QStringLiteral("the two passwords differ"));
    }
    // The login window's password box takes no more than the column's width.
    const int longest = ColumnWidth(QStringLiteral("market"), QStringLiteral("PASSWD"));
    // These checks apply to both ways of input; for example, if the column's width is 10, an
    // 11-character password is refused.
    if (password.isEmpty())
        return fail(QStringLiteral("กรุณากำหนดรหัสผ่าน"), QStringLiteral("the password is empty"));
    if (password.size() > longest)
        return fail(QStringLiteral("รหัสผ่านยาวเกิน %1 ตัวอักษร").arg(longest),
                    QStringLiteral("the password is longer than the %1 characters the login window takes").arg(longest));

    if (!store.setPassword(userName, password, &error))
        return fail(QStringLiteral("บันทึกรหัสผ่านไม่ได้"), QStringLiteral("cannot save the password: %1").arg(error));
    QTextStream(stdout) << "เปลี่ยนรหัสผ่านของ " << userName << " แล้ว (the password of '" << userName
                        << "' is changed)" << Qt::endl;
    return 0;
}
