#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Windows code page 874 (Thai), the single-byte text of the CSV files the program writes.

// Characters the code page cannot represent become '?' and set *ok to false.
QByteArray EncodeWindows874(const QString &text, bool *ok = nullptr);

// Bytes the code page leaves undefined become U+FFFD.
QString DecodeWindows874(const QByteArray &bytes);

// What the code page could not hold in the rows of a CSV file: how many rows, and in which columns
// (by caption, in the file's order). Those characters are written as '?'.
struct Windows874Losses
{
    int rows = 0;
    QStringList columns;

    bool any() const { return rows > 0; }
};

// A CSV text in Windows-874 with CR LF line ends, built line by line, that keeps count of what the
// code page could not hold in its rows.
class Windows874Csv
{
public:
    // The captions of the columns of the rows, for the losses.
    explicit Windows874Csv(const QStringList &columns);
    // The columns named by a caption line as the file shows it ("รหัส , ชื่อ , ...").
    static QStringList ColumnsOfCaptionLine(const QString &captions);

    // A line as it is (the program's name, a title, the captions, a blank line).
    void addLine(const QString &text);
    // A row: every value in double quotes (a quote inside doubled), separated by commas, then after.
    void addRow(const QStringList &values, const QString &after = {});

    const QByteArray &bytes() const { return m_bytes; }
    const Windows874Losses &losses() const { return m_losses; }

private:
    QStringList m_columns;
    QList<bool> m_lossInColumn;
    QByteArray m_bytes;
    Windows874Losses m_losses;
};

// The warning that a file was written with '?' for characters the code page lacks.
QString Windows874LossMessage(const QString &fileName, const Windows874Losses &losses);
