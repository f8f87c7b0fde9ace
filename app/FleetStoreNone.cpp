// A program built without PostgreSQL's client: the Fleet window says so.
#include "FleetDlg.h"

#include <QLabel>

namespace k900 {

QWidget* MakeFleetStoreView(const QString&, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("This program was built without PostgreSQL support, so it cannot show "
                                            "the workshop store. Use a build with libpq, or k900 on a bench."),
                             parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace k900
