#pragma once

#include "reports/line_history_window.h"

// The per-item analysis: every posted goods-in or goods-out line of one product or of all, in the
// chosen order, with the quantity total of the one product.
class Trep_product : public LineHistoryWindow
{
    Q_OBJECT
public:
    explicit Trep_product(QWidget *parent = nullptr);

protected:
    Texts textsFor(Direction direction, bool changed) const override;
    bool readChoices(QSqlDatabase db, Direction direction, RecordList *rows, QString *error) override;
    QString captionAfter(Event event, Direction direction) const override;
};
