/*
 * Paints the toolbar's icons with QPainter on a 16 by 15 logical grid instead of loading image
 * files. ToolbarIcon paints each glyph twice, at 1x and 2x, and puts both pixmaps into one QIcon
 * with their device pixel ratio, so a high-density screen gets the 2x copy.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace k900 {

namespace {

void DrawPage(QPainter& p)
{
    QPainterPath page;
    // A page outline whose top right corner is cut off from (10,1) to (13,4); the two lines after
    // the fill draw the folded flap.
    page.moveTo(3, 1);
    page.lineTo(10, 1);
    page.lineTo(13, 4);
    page.lineTo(13, 14);
    page.lineTo(3, 14);
    page.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(10, 1), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(13, 4));
}

void Draw(QPainter& p, ToolbarGlyph glyph)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (glyph) {
    case ToolbarGlyph::New:
        DrawPage(p);
        break;
    case ToolbarGlyph::Open:
        p.setBrush(QColor(240, 200, 80));
        // Half-pixel coordinates put the 1-pixel pen on pixel centres, so the 1x icon's edges fill
        // whole pixels.
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case ToolbarGlyph::Save:
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(QRectF(1.5, 1.5, 13, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.drawRect(QRectF(4.5, 9.5, 7, 4));
        break;
    case ToolbarGlyph::Program:
        // A hand-held radio with its antenna.
        p.setBrush(QColor(70, 70, 70));
        p.drawRect(QRectF(5.5, 4.5, 6, 10));
        p.drawLine(QPointF(7, 4), QPointF(7, 0));
        p.setBrush(QColor(150, 220, 150));
        p.drawRect(QRectF(6.5, 6.5, 4, 3));
        break;
    case ToolbarGlyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 3));
        break;
    case ToolbarGlyph::AutoChannel:
        DrawPage(p);
        // Three text lines at y = 5, 8 and 11.
        for (int y = 5; y <= 11; y += 3) p.drawLine(QPointF(5, y), QPointF(11, y));
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(QPointF(1, 13), QPointF(5, 9));
        break;
    case ToolbarGlyph::Undo:
    case ToolbarGlyph::Redo: {
        // A curved arrow, to the left for Undo, mirrored for Redo.
        if (glyph == ToolbarGlyph::Redo) {
            // Mirroring maps x to 16 - x: the arrow head's tip at x = 1 lands at x = 15, on the
            // right edge.
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(QColor(30, 80, 160), 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(4, 6);
        arc.cubicTo(9, 2, 15, 5, 13, 10);
        arc.cubicTo(12, 12, 10, 13, 8, 13);
        p.drawPath(arc);
        p.setBrush(QColor(30, 80, 160));
        QPainterPath head;
        head.moveTo(1, 6);
        head.lineTo(6, 2.5);
        head.lineTo(6, 9.5);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
}

}  // namespace

QIcon ToolbarIcon(ToolbarGlyph glyph)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 15 * scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // Antialiasing is on only at 2x; at 1x the shapes stay on whole pixels.
        p.setRenderHint(QPainter::Antialiasing, scale > 1);
        // Scaling the painter lets Draw use the same 16 by 15 coordinates at both sizes.
        p.scale(scale, scale);
        Draw(p, glyph);
        p.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace k900
