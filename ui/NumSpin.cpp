#include "NumSpin.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace k900 {

CNumSpin::CNumSpin(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, &CNumSpin::StepUp);
    connect(m_down, &QToolButton::clicked, this, &CNumSpin::StepDown);
    setFixedSize(16, 22);
}

void CNumSpin::SetRangeAndDelta(double low, double high, double delta)
{
    m_low = std::min(low, high);
    m_high = std::max(low, high);
    m_delta = delta > 0 ? delta : 1;
}

void CNumSpin::SetPos(double value)
{
    if (!m_buddy) return;
    m_buddy->setText(QString::number(value, 'f', m_places));
    emit PosChanged(value);
}

double CNumSpin::GetPos() const
{
    bool ok = false;
    const double value = m_buddy ? m_buddy->text().toDouble(&ok) : 0;
    return ok ? value : m_low;
}

void CNumSpin::Step(int direction)
{
    if (!isEnabled()) return;
    SetPos(std::clamp(GetPos() + direction * m_delta, m_low, m_high));
}

void CNumSpin::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0) StepUp();
    else if (event->angleDelta().y() < 0) StepDown();
    event->accept();
}

}  // namespace k900
