#include "keyboard/CFocusChain.h"

#include "CClientTrace.h"

#include <QApplication>
#include <QWidget>

namespace vesk::client
{

CFocusChain::CFocusChain(QWidget& window) : QObject(&window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

void CFocusChain::SetStops(std::vector<QWidget*> stops)
{
    m_stops.assign(stops.begin(), stops.end());
    // The toolkit's own chain in the same order, for whatever walks it
    // without asking the window (accessibility, focus proxies).
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QString CFocusChain::StopName(const QWidget& stop)
{
    return stop.objectName();
}

int CFocusChain::CurrentStop() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (std::size_t i = 0; focus != nullptr && i < m_stops.size(); ++i)
    {
        const QWidget* stop = m_stops[i];
        if (stop != nullptr && (focus == stop || stop->isAncestorOf(focus)))
            return static_cast<int>(i);
    }
    return -1;
}

QWidget* CFocusChain::Target(QWidget& stop)
{
    const auto takesTab = [](const QWidget& widget)
    { return (widget.focusPolicy() & Qt::TabFocus) || widget.focusProxy() != nullptr; };
    if (takesTab(stop))
        return &stop;
    const QList<QWidget*> inside = stop.findChildren<QWidget*>();
    for (QWidget* child : inside)
    {
        if (child->isVisibleTo(&stop) && child->isEnabled() && takesTab(*child))
            return child;
    }
    return nullptr;
}

bool CFocusChain::Move(bool next)
{
    const int count = static_cast<int>(m_stops.size());
    const int current = CurrentStop();
    if (current < 0 || count == 0)
        return false;
    for (int step = 1; step <= count; ++step)
    {
        const int index = (current + (next ? step : count - step)) % count;
        QWidget* stop = m_stops[static_cast<std::size_t>(index)];
        if (stop == nullptr || !stop->isVisible() || !stop->isEnabled())
            continue;
        QWidget* target = Target(*stop);
        if (target == nullptr)
            continue;
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return true;
}

void CFocusChain::OnFocusChanged(QWidget* now)
{
    const int index = now != nullptr && now->window() == &m_window ? CurrentStop() : -1;
    if (index == m_traced)
        return;
    m_traced = index;
    if (index < 0)
        return;
    const QWidget& stop = *m_stops[static_cast<std::size_t>(index)];
    const QRect place(stop.mapTo(&m_window, QPoint(0, 0)), stop.size());
    CClientTrace::Write(QStringLiteral("focus %1 %2 %3 %4 %5")
                            .arg(StopName(stop))
                            .arg(place.x())
                            .arg(place.y())
                            .arg(place.width())
                            .arg(place.height()));
}

} // namespace vesk::client
