/*
 * Builds one fixed light palette and installs it with the Fusion style for the whole application,
 * so colours stay the same under any desktop theme.
 */
#include "shell/look.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace kalidon {

QPalette KalidonPalette()
{
    const QColor window(240, 240, 240);
    const QColor text(0, 0, 0);
    const QColor disabledText(120, 120, 120);
    // Every role is first derived from the window colour; the calls below set the roles that
    // matter explicitly.
    QPalette p(window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(233, 231, 227));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    // Only the three text roles change when disabled; every other role keeps its colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

void UseKalidonLook(QApplication &app)
{
    // Fusion draws with the palette it is given; some desktop styles take their own colours.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Set after the style, because changing the application style resets the palette.
    app.setPalette(KalidonPalette());
}

} // namespace kalidon
