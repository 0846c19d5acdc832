/*
 * Translates between the stored colour numbers and QColor. System colours are answered from the
 * application's current palette, so they follow its theme, and toWinColor gives back plain red,
 * green and blue.
 */
#include "WinColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor systemColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 5: return p.color(QPalette::Base);               // window
    case 8: return p.color(QPalette::Text);               // window text
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);            // button face
    case 18: return p.color(QPalette::ButtonText);
    case 24: return p.color(QPalette::ToolTipBase);
    case 23: return p.color(QPalette::ToolTipText);
    case 16: return p.color(QPalette::Dark);               // button shadow
    case 20: return p.color(QPalette::Light);              // button highlight
    default: return p.color(QPalette::Window);
    }
}

} // namespace

QColor fromWinColor(qint64 value)
{
    // Only the low 32 bits count: -2147483643 becomes 0x80000005, index 5, the palette's Base.
    const quint32 v = quint32(value);
    // Negative numbers are the system colours as they come out of a signed 32-bit field.
    if ((v & 0xFF000000u) == 0x80000000u || (v & 0xFF000000u) == 0xFF000000u)
        return systemColor(int(v & 0xFFu));
    if (value < 0 || (v & 0xFF000000u) != 0)
        return {};
    // 16117735 is 245 * 65536 + 239 * 256 + 231, giving red 231, green 239, blue 245.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 toWinColor(const QColor &color)
{
    // No colour is stored as 0, which reads back as black.
    if (!color.isValid())
        return 0;
    const QColor c = color.toRgb();
    return qint64(c.red()) + 256 * qint64(c.green()) + 65536 * qint64(c.blue());
}
