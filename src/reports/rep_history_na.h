#pragma once

#include "reports/line_history_window.h"

// The party history: every posted goods-in line by the supplier's name or every posted goods-out
// line by the requisitioner's name, as written on the document headers, for one party or for all.
class Trep_history_na : public LineHistoryWindow
{
    Q_OBJECT
public:
    explicit Trep_history_na(QWidget *parent = nullptr);

protected:
    Texts textsFor(Direction direction, bool changed) const override;
    bool readChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error) override;
    QString captionAfter(Event event, Direction direction) const override;
    QString captionWhile(Event event) const override;
};
