// A till's post-document killed (SIGKILL, as a power cut or a task manager would) at random moments,
// many times over one data folder: afterwards the data passes its check, every document is there
// whole or not at all, and no number was handed out twice. LARDERON_POST_KILL_RUNS sets the number
// of runs (scripts/test --long: 200). The audit trail follows the documents exactly.
#include "documents_fixture.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {

struct Posting
{
    QByteArray json;
    QString kind;                 // "out" or "in"
    QList<double> quantities;     // of the lines, in order
    QString number;               // printed by a run that finished; empty when it was killed
    bool killed = false;
};

int KillRuns()
{
    return qEnvironmentVariableIsSet("LARDERON_POST_KILL_RUNS") ? qEnvironmentVariableIntValue("LARDERON_POST_KILL_RUNS") : 20;
}

class PostDocumentKillTest : public DocumentsFixture
{
protected:
    Posting makePosting(int index, QRandomGenerator &random)
    {
        Posting run;
        run.kind = index % 3 == 2 ? QStringLiteral("in") : QStringLiteral("out");
        QJsonArray lines;
        const int count = 1 + int(random.bounded(40));
        for (int l = 0; l < count; ++l) {
            const double quantity = 1 + int(random.bounded(5));
            run.quantities.append(quantity);
            lines.append(QJsonObject{{"product", QStringLiteral("K%1").arg(l % 4)}, {"qty", quantity}});
        }
        // The reference names the run, so what is found afterwards can be held against what was sent.
        run.json = QJsonDocument(QJsonObject{{"kind", run.kind}, {"party", run.kind == u"out" ? "C0001" : "S0001"},
                                             {"employee", "E0001"}, {"first_number", "000001"},
                                             {"ref", QStringLiteral("run %1").arg(index)}, {"lines", lines}})
                       .toJson(QJsonDocument::Compact);
        return run;
    }

    // Runs the posting; with killAfterMs >= 0 it is killed after that long unless it ended first.
    void post(Posting &run, int killAfterMs)
    {
        QProcess process;
        process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder.folder()});
        process.write(run.json);
        process.closeWriteChannel();
        if (killAfterMs >= 0 && !process.waitForFinished(killAfterMs)) {
            process.kill();
            process.waitForFinished(10000);
            run.killed = true;
            return;
        }
        ASSERT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        run.number = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

TEST_F(PostDocumentKillTest, EveryDocumentIsWholeOrAbsentAndNoNumberIsIssuedTwice)
{
    for (int p = 0; p < 4; ++p)
        addProduct(QStringLiteral("K%1").arg(p), 1e9);
    QRandomGenerator random(20261211);
    const int runs = KillRuns();
    QList<Posting> sent;

    // A few whole runs first: how long a posting takes sets the range of the kill moments.
    QList<qint64> durations;
    for (int i = 0; i < 3; ++i) {
        sent.append(makePosting(i, random));
        QElapsedTimer timer;
        timer.start();
        post(sent.last(), -1);
        durations.append(timer.elapsed());
    }
    std::sort(durations.begin(), durations.end());
    const int window = int(durations.at(1) * 1.2) + 1;

    int killed = 0;
    for (int i = 3; i < runs + 3; ++i) {
        sent.append(makePosting(i, random));
        post(sent.last(), int(random.bounded(window)));
        killed += sent.last().killed ? 1 : 0;
        if (HasFatalFailure())
            return;
    }
    std::cout << "[          ] " << runs << " runs, " << killed << " killed mid-way, window " << window << " ms" << std::endl;

    // The data opens and passes its check.
    QProcess check;
    check.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("check"), folder.folder()});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString() << check.readAllStandardOutput().toStdString();

    // Every stored document is a run's whole document, each run at most once; every run that
    // finished is there under the number it printed.
    QSet<QString> finishedNumbers;
    for (const Posting &run : sent) {
        if (run.killed)
            continue;
        EXPECT_FALSE(finishedNumbers.contains(run.number)) << run.number.toStdString() << " was issued twice";
        finishedNumbers.insert(run.number);
    }
    int stored = 0;
    QMap<QString, double> issued, received;
    for (int i = 0; i < sent.size(); ++i) {
        const Posting &run = sent.at(i);
        const QString header = run.kind == u"out" ? QStringLiteral("invoice") : QStringLiteral("order0");
        const QString lines = run.kind == u"out" ? QStringLiteral("invoice1") : QStringLiteral("order1");
        const QVariantMap ref = {{"r", QStringLiteral("run %1").arg(i)}};
        const int copies = scalar(QStringLiteral("select count(*) from %1 where ref_order = :r").arg(header), ref).toInt();
        ASSERT_LE(copies, 1) << "run " << i;
        if (!run.killed) {
            ASSERT_EQ(copies, 1) << "run " << i << " finished but its document is missing";
        }
        if (copies == 0)
            continue;
        ++stored;
        const QString number = scalar(QStringLiteral("select inv_no from %1 where ref_order = :r").arg(header), ref).toString();
        if (!run.killed) {
            EXPECT_EQ(number, run.number);
        }
        QSqlQuery query(db());
        ASSERT_TRUE(query.prepare(QStringLiteral("select pro_no, pro_qty from %1 where inv_no = :n order by auto").arg(lines)));
        query.bindValue(QStringLiteral(":n"), number);
        ASSERT_TRUE(query.exec());
        QList<double> found;
        while (query.next()) {
            found.append(query.value(1).toDouble());
            (run.kind == u"out" ? issued : received)[query.value(0).toString()] += query.value(1).toDouble();
        }
        EXPECT_EQ(found, run.quantities) << "run " << i << " (" << number.toStdString() << ") is not whole";
    }
    EXPECT_GE(stored, runs + 3 - killed);
    for (const char *header : {"invoice", "order0"}) {
        const QString lines = QString::fromLatin1(header) == u"invoice" ? QStringLiteral("invoice1") : QStringLiteral("order1");
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 h where sum_total <> (select coalesce(sum(coalesce(pro_qty, 0) * "
                                        "coalesce(unit_price, 0)), 0) from %2 l where l.inv_no = h.inv_no)")
                             .arg(QLatin1String(header), lines))
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 l where not exists (select 1 from %2 h where h.inv_no = l.inv_no)")
                             .arg(lines, QLatin1String(header)))
                      .toInt(),
                  0)
            << "lines without their document in " << lines.toStdString();
    }
    for (int p = 0; p < 4; ++p) {
        const QString product = QStringLiteral("K%1").arg(p);
        EXPECT_EQ(balance(product), 1e9 + received.value(product) - issued.value(product)) << product.toStdString();
    }    expectTotalsMatchLines();

    // The audit trail holds the record of every stored document and of nothing else: a killed
    // posting left neither its document nor its rows.
    for (const char *header : {"invoice", "order0"}) {
        const QString lines = QString::fromLatin1(header) == u"invoice" ? QStringLiteral("invoice1") : QStringLiteral("order1");
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = 'insert' and tbl_name = :t"),
                         {{"t", QString::fromLatin1(header)}})
                      .toInt(),
                  scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(header))).toInt())
            << header;
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = 'insert' and tbl_name = :t"), {{"t", lines}})
                      .toInt(),
                  scalar(QStringLiteral("select count(*) from %1").arg(lines)).toInt())
            << lines.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail a where a.tbl_name = :t and not exists "
                                        "(select 1 from %1 h where h.inv_no = a.inv_no)")
                             .arg(QLatin1String(header)),
                         {{"t", QString::fromLatin1(header)}})
                      .toInt(),
                  0)
            << "rows of documents that are not there in " << header;
    }
}

} // namespace
