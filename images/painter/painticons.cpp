// Paints Tessaly's toolbar and application icons and writes them as PNG files.
// Usage: tessaly-paint-icons <output folder>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextStream>

#include <functional>
#include <initializer_list>

namespace {

// Draws a fixed set of icons from code and saves them into one folder. A table pairs names with
// draw functions; paint gives each function a fresh transparent image and a painter, and main
// gathers the results, with mirrored copies and the logo, before it writes files. The draw
// functions build paths with helpers such as poly and box and pass them to shape; what is drawn
// later covers what came earlier, so call order is stacking order. Pen, brush and transform carry
// over from call to call within an icon, and end with its painter.
const QColor Ink(0x35, 0x3d, 0x48);
const QColor Paper(0xfb, 0xfc, 0xfd);
const QColor PaperShade(0xd8, 0xdf, 0xe7);
const QColor TextGrey(0x9a, 0xa5, 0xb1);
const QColor Yellow(0xf6, 0xc8, 0x4a);
const QColor YellowDark(0xdc, 0xa0, 0x2c);
const QColor Blue(0x3b, 0x7d, 0xd8);
const QColor BlueLight(0xcf, 0xe4, 0xfa);
const QColor Green(0x3c, 0xaa, 0x4e);
const QColor Red(0xd8, 0x47, 0x3f);
const QColor Metal(0xbb, 0xc3, 0xcc);
const QColor Steel(0x86, 0x92, 0x9f);
const QColor Wood(0xb9, 0x7a, 0x42);
const QColor Beige(0xf0, 0xd9, 0xb5);
const QColor TealLight(0x1f, 0x92, 0x9e);
const QColor TealDark(0x16, 0x78, 0x85);

// Fills a path with a light top-to-bottom shade and outlines it with the common 1-px ink pen.
void shape(QPainter &p, const QPainterPath &path, const QColor &fill)
{
    // The shade spans the bounds of the path as passed in. Callers that rotate a part map its path
    // first, so its light still falls from the top of the icon and not along the part's own axis.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill.lighter(112));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.setPen(QPen(Ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
}

QPainterPath poly(std::initializer_list<QPointF> points)
{
    // A polygon added to a path stays open, so without closeSubpath the outline would lack the
    // edge from the last point back to the first.
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Corners are the pixel centres of the outline, inclusive.
QPainterPath box(qreal x1, qreal y1, qreal x2, qreal y2, qreal radius = 0)
{
    // The pen is centred on the path. With paint's half-pixel shift, a left edge at 5 is drawn at
    // 5.5 and inks exactly pixel column 5, and a right edge at 22 inks column 22.
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), radius, radius);
    return path;
}

QPainterPath circle(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// Turns a centre line into a closed band that can be filled and outlined like any shape.
QPainterPath band(const QPainterPath &line, qreal width, Qt::PenCapStyle cap = Qt::FlatCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // A stroked curve can overlap itself; simplified merges those parts so that the outline
    // follows only the outer edge of the band.
    return stroker.createStroke(line).simplified();
}

void textLines(QPainter &p, qreal x1, qreal x2, std::initializer_list<qreal> ys)
{
    // Flat caps add no length, so the half pixel added at each end makes both end pixels full: 9
    // to 22 runs from 9.0 to 23.0 after paint's shift and fills columns 9 to 22.
    p.setPen(QPen(TextGrey, 1, Qt::SolidLine, Qt::FlatCap));
    for (qreal y : ys)
        p.drawLine(QPointF(x1 - 0.5, y), QPointF(x2 + 0.5, y));
}

void page(QPainter &p, qreal x1, qreal y1, qreal x2, qreal y2, qreal fold)
{
    // The sheet leaves out its top right corner and the folded triangle is laid along that cut.
    // For page(p, 6, 2, 25, 29, 7) the cut runs from (18, 2) to (25, 9).
    shape(p, poly({{x1, y1}, {x2 - fold, y1}, {x2, y1 + fold}, {x2, y2}, {x1, y2}}), Paper);
    shape(p, poly({{x2 - fold, y1}, {x2 - fold, y1 + fold}, {x2, y1 + fold}}), PaperShade);
}

// --- 32 px icons ----------------------------------------------------------

void drawNew(QPainter &p)
{
    page(p, 6, 2, 25, 29, 7);
}

void drawOpen(QPainter &p)
{
    // Painted from back to front: the flap comes last and hides most of the sheet, whose rows from
    // 11 to 13 stay visible above it.
    shape(p, poly({{2, 6}, {10, 6}, {12, 8}, {25, 8}, {25, 27}, {2, 27}}), YellowDark);
    shape(p, box(5, 11, 22, 22), Paper);
    shape(p, poly({{7, 14}, {30, 14}, {25, 27}, {2, 27}}), Yellow);
}

void drawSave(QPainter &p)
{
    shape(p, poly({{3, 3}, {25, 3}, {28, 6}, {28, 28}, {3, 28}}), Blue);
    shape(p, box(9, 3, 22, 11), Metal);
    shape(p, box(17, 5, 19, 9), Ink);
    shape(p, box(7, 16, 24, 28), Paper);
    textLines(p, 9, 22, {20, 23});
}

void drawCut(QPainter &p)
{
    // Moves the origin to the pivot, so that both blades and both handles can simply be rotated
    // around (0, 0).
    p.translate(16, 14);
    for (int side : {-1, 1}) {
        QTransform t;
        t.rotate(side * 30);
        shape(p, t.map(poly({{0, -15}, {3.5, -3}, {2.5, 7}, {-1.5, 7}, {-1.5, -3}})), Metal);
    }
    // A second loop, so that both handles lie over both blades. Only the centre is rotated, as a
    // circle looks the same at any angle: at 30 degrees (0, 11) becomes about (-5.5, 9.5).
    for (int side : {-1, 1}) {
        QTransform t;
        t.rotate(side * 30);
        const QPointF c = t.map(QPointF(0, 11));
        // Two circles in one path under the default odd-even rule leave the inner one empty, which
        // makes the finger hole.
        QPainterPath ring;
        ring.addEllipse(c, 4.5, 4.5);
        ring.addEllipse(c, 2, 2);
        shape(p, ring, Red);
    }
    shape(p, circle(0, 0, 1.5), Ink);
}

void drawCopy(QPainter &p)
{
    page(p, 3, 2, 19, 23, 5);
    textLines(p, 6, 14, {8, 11, 14, 17});
    page(p, 12, 9, 28, 30, 5);
    textLines(p, 15, 25, {17, 20, 23, 26});
}

void drawPaste(QPainter &p)
{
    shape(p, box(4, 4, 24, 29, 2), Wood);
    shape(p, box(9, 2, 19, 7, 1.5), Metal);
    page(p, 13, 11, 28, 30, 5);
    textLines(p, 16, 25, {18, 21, 24, 27});
}

void drawGoToLine(QPainter &p)
{
    page(p, 3, 2, 22, 29, 6);
    textLines(p, 6, 13, {8});
    // Row 17 is left out here because the yellow strip would cover it; it is drawn after the strip
    // instead. Row 8 is shorter to keep clear of the folded corner.
    textLines(p, 6, 18, {11, 14, 20, 23, 26});
    p.fillRect(QRectF(QPointF(4.5, 14.5), QPointF(21.5, 19.5)), Yellow);
    textLines(p, 6, 16, {17});
    shape(p, poly({{15, 17}, {21, 11}, {21, 15}, {30, 15}, {30, 19}, {21, 19}, {21, 23}}), Blue);
}

// The hammer is drawn upright around its centre, then laid on the diagonal.
void hammer(QPainter &p, qreal cx, qreal cy, qreal scale)
{
    // Points go through these steps in reverse order: scaled, then turned around the hammer's own
    // origin, then moved to (cx, cy). Mapping the path and not the painter keeps the outline 1 px
    // wide at any scale.
    QTransform t;
    t.translate(cx, cy);
    t.rotate(45);
    t.scale(scale, scale);
    shape(p, t.map(box(-2, -8, 2, 14, 1.5)), Wood);
    shape(p, t.map(poly({{-9, -13}, {4, -13}, {10, -10}, {4, -7}, {-9, -7}})), Metal);
}

void playTriangle(QPainter &p, qreal x, qreal y, qreal h)
{
    shape(p, poly({{x, y}, {x + h * 0.85, y + h / 2}, {x, y + h}}), Green);
}

void drawBuild(QPainter &p)
{
    hammer(p, 14, 17, 1);
}

void drawBuildRun(QPainter &p)
{
    hammer(p, 12, 13, 0.8);
    playTriangle(p, 17, 14, 16);
}

void drawRun(QPainter &p)
{
    playTriangle(p, 9, 5, 22);
}

// A red octagon, the shape that says stop on every road, with a white bar.
void drawStop(QPainter &p)
{
    // The corners lie evenly around 15.5, which paint's shift puts at 16, the middle of the 32 px
    // image. The bar is centred the same way.
    shape(p, poly({{10, 2}, {21, 2}, {29, 10}, {29, 21}, {21, 29}, {10, 29}, {2, 21}, {2, 10}}), Red);
    shape(p, box(8, 13, 23, 18, 1), Paper);
}

void drawAssistant(QPainter &p)
{
    shape(p, box(1, 9, 30, 28, 1.5), Blue);
    QPainterPath left;
    left.moveTo(15, 8);
    left.cubicTo(11, 5, 7, 5, 3, 6);
    left.lineTo(3, 25);
    left.cubicTo(7, 24, 11, 24, 15, 27);
    left.closeSubpath();
    shape(p, left, Paper);
    // Mirrors the left page by x' = 31 - x, so its span from 3 to 15 becomes 16 to 28.
    shape(p, QTransform(-1, 0, 0, 1, 31, 0).map(left), Paper);
    p.setPen(QPen(TextGrey, 1));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 11 + 3.5 * i;
        p.drawLine(QPointF(6, y - 0.8), QPointF(12, y));
        p.drawLine(QPointF(19, y), QPointF(25, y - 0.8));
    }
}

void drawDesigner(QPainter &p)
{
    shape(p, box(2, 3, 25, 25), Paper);
    shape(p, box(2, 3, 25, 7), Blue);
    shape(p, box(5, 10, 19, 13), BlueLight);
    shape(p, box(5, 17, 12, 21, 1), Metal);

    // The pencil is built upright with its point at (0, 10), then turned and moved as one piece;
    // all four parts need this same transform to stay joined.
    QTransform t;
    t.translate(24, 21);
    t.rotate(35);
    shape(p, t.map(box(-2.5, -13, 2.5, -10)), Red);
    shape(p, t.map(box(-2.5, -10, 2.5, 4)), Yellow);
    shape(p, t.map(poly({{-2.5, 4}, {2.5, 4}, {0, 10}})), Beige);
    // The lead fits the cone exactly: at 7.6 the wood is 2.5 * (10 - 7.6) / 6 = 1 unit wide on
    // each side.
    shape(p, t.map(poly({{-1, 7.6}, {1, 7.6}, {0, 10}})), Ink);
}

// A pinwheel of triangular tiles under a pair of braces. The drawing lives on a
// 16-unit grid with straight edges on whole units, so it stays sharp at 16 px
// and at every multiple of it.
void drawLogo(QPainter &p, int size)
{
    // Works in grid units from here on: at size 32 a unit is 2 px. This relies on the painter
    // having no half-pixel shift, since the shapes are filled without an outline.
    p.scale(size / 16.0, size / 16.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    p.setClipPath(tile);
    p.fillRect(QRectF(0, 0, 16, 16), TealDark);
    p.setPen(Qt::NoPen);
    p.setBrush(TealLight);
    // One triangle turned around the centre in quarter steps; the dark tile showing between the
    // four makes the other half of the pattern.
    for (int quarter = 0; quarter < 4; ++quarter) {
        QTransform t;
        t.translate(8, 8);
        t.rotate(90 * quarter);
        p.drawPath(t.map(poly({{-8, -8}, {0, -8}, {0, 0}})));
    }
    p.setClipping(false);

    const QPainterPath brace = poly({{5, 3}, {7, 3}, {7, 5}, {6, 5}, {6, 11}, {7, 11}, {7, 13},
                                     {5, 13}, {4, 12}, {4, 10}, {2, 8}, {4, 6}, {4, 4}});
    p.setBrush(Qt::white);
    p.drawPath(brace);
    p.drawPath(QTransform(-1, 0, 0, 1, 16, 0).map(brace));
}

// --- 16 px icons ----------------------------------------------------------

void drawUndo(QPainter &p)
{
    QPainterPath line;
    line.moveTo(5, 5);
    line.lineTo(9, 5);
    // Starts at the top of the circle, (9, 5), where the line ended; the negative sweep runs
    // clockwise to (13, 9).
    line.arcTo(QRectF(5, 5, 8, 8), 90, -90);
    line.lineTo(13, 14);
    // Uniting the band with the arrow head gives one outline, with no ink line where they meet.
    shape(p, band(line, 4).united(poly({{1, 5}, {6, 0}, {6, 10}})), Blue);
}

void drawFind(QPainter &p)
{
    QPainterPath handle;
    handle.moveTo(9, 9);
    handle.lineTo(13.5, 13.5);
    shape(p, band(handle, 3, Qt::RoundCap), Wood);
    QPainterPath lens = circle(6, 6, 5.5);
    lens.addPath(circle(6, 6, 3.5));
    shape(p, lens, Steel);
    // The glass is filled last, over the handle's inner end. Its radius of 3 meets the inner edge
    // of the ring's outline, which covers 3 to 4.
    p.setPen(Qt::NoPen);
    p.setBrush(BlueLight);
    p.drawEllipse(QPointF(6, 6), 3, 3);
}

void drawPrinter(QPainter &p)
{
    // The sheet is drawn in two parts, one before the body and one after it, so that paper seems
    // to go in behind and come out in front.
    shape(p, box(4, 1, 11, 6), Paper);
    shape(p, box(1, 5, 14, 12, 1.5), Metal);
    shape(p, box(4, 10, 11, 14), Paper);
    textLines(p, 5, 10, {12});
    p.fillRect(QRectF(11.5, 6.5, 2, 1), Green);
}

void drawForward(QPainter &p)
{
    shape(p, poly({{14, 7}, {8, 1}, {8, 5}, {1, 5}, {1, 9}, {8, 9}, {8, 13}}), Blue);
}

void drawReload(QPainter &p)
{
    // Clockwise from the tail at the right round to the head at the top.
    const QRectF ring(2.5, 4, 10, 10);
    QPainterPath arc;
    arc.arcMoveTo(ring, 20);
    // 20 - 290 = -270 degrees, which is the top of the circle, where the head is attached; the 70
    // degrees left over are the gap.
    arc.arcTo(ring, 20, -290);
    const QPointF top(ring.center().x(), ring.top());
    const QPainterPath head = poly({top + QPointF(-0.5, -4), top + QPointF(4.5, 0), top + QPointF(-0.5, 4)});
    shape(p, band(arc, 2.5).united(head), Blue);
}

void drawHome(QPainter &p)
{
    shape(p, box(3, 8, 12, 14), Paper);
    shape(p, box(6, 10, 9, 14), Wood);
    shape(p, poly({{7.5, 0.5}, {15, 8}, {0, 8}}), Red);
}

// --- output ---------------------------------------------------------------

QImage paint(int size, const std::function<void(QPainter &)> &draw, bool grid = true)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Integer coordinates land on pixel centres, so 1-px outlines stay sharp.
    if (grid)
        p.translate(0.5, 0.5);
    draw(p);
    return image;
}

QImage logo(int size)
{
    // The lambda supplies the size that drawLogo needs besides the painter, and the shift is
    // turned off because the logo's edges already lie on whole pixels.
    return paint(size, [size](QPainter &p) { drawLogo(p, size); }, false);
}

// Each size is stored as a 32-bit DIB with its AND mask, the form every Windows
// version reads. Qt's own ICO writer keeps a single size per file.
bool writeIco(const QString &path, const QList<QImage> &images)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());

    // One bit per pixel, rounded up to a multiple of 4 bytes: 4 for widths 16 and 32, 8 for 48.
    const auto maskStride = [](const QImage &image) { return (image.width() + 31) / 32 * 4; };
    const auto dibSize = [&](const QImage &image) {
        return quint32(40 + image.height() * (image.width() * 4 + maskStride(image)));
    };
    // The images follow the 6-byte header and one 16-byte entry each. With sizes 16, 32 and 48 the
    // first starts at 54 and, being 40 + 16 * (64 + 4) = 1128 bytes long, puts the second at 1182.
    // The loop below must write exactly dibSize bytes per image, in the same order, or these
    // offsets point to the wrong place.
    quint32 offset = 6 + 16 * images.size();
    for (const QImage &image : images) {
        // Width and height have one byte each; the mask turns 256 into 0, which is how the format
        // writes that size.
        out << quint8(image.width() & 0xff) << quint8(image.height() & 0xff) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << dibSize(image) << offset;
        offset += dibSize(image);
    }
    for (const QImage &source : images) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int w = image.width(), h = image.height();
        // The height counts the colour rows and the mask rows together.
        out << quint32(40) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << quint32(0)
            << quint32(dibSize(image) - 40) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        // Rows are stored from the bottom up, in the mask as well.
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = image.pixel(x, y);
                out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(qAlpha(c));
            }
        }
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(maskStride(image), 0);
            for (int x = 0; x < w; ++x) {
                // A set bit marks a fully transparent pixel, the leftmost in the highest bit: x =
                // 10 sets 0x20 in byte 1. Partly transparent pixels keep a 0 and rely on their
                // alpha byte.
                if (qAlpha(image.pixel(x, y)) == 0)
                    row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
            }
            // Written raw because the stream operator for QByteArray would put a length before the
            // data.
            out.writeRawData(row.constData(), row.size());
        }
    }
    return out.status() == QDataStream::Ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // Built before the arguments are counted, because Qt removes its own options, such as
    // -platform, from argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: tessaly-paint-icons <output folder>\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));

    const struct {
        const char *name;
        int size;
        void (*draw)(QPainter &);
    } icons[] = {
        {"new", 32, drawNew},
        {"open", 32, drawOpen},
        {"save", 32, drawSave},
        {"defaire", 16, drawUndo},
        {"cut", 32, drawCut},
        {"copy", 32, drawCopy},
        {"paste", 32, drawPaste},
        {"chercher", 16, drawFind},
        {"gotoline", 32, drawGoToLine},
        {"build", 32, drawBuild},
        {"buildrun", 32, drawBuildRun},
        {"run", 32, drawRun},
        {"stop", 32, drawStop},
        {"assistant", 32, drawAssistant},
        {"designer", 32, drawDesigner},
        {"printer", 16, drawPrinter},
        {"forward", 16, drawForward},
        {"recharger", 16, drawReload},
        {"debut", 16, drawHome},
    };

    // The name becomes the file name without its extension.
    QList<QPair<QString, QImage>> out;
    for (const auto &icon : icons)
        out.append({icon.name, paint(icon.size, icon.draw)});
    // Redo and back are the undo and forward arrows seen in a mirror.
    out.append({"refaire", paint(16, drawUndo).mirrored(true, false)});
    out.append({"backward", paint(16, drawForward).mirrored(true, false)});
    out.append({"tessaly", logo(32)});
    out.append({"tessaly-128", logo(128)});

    // A failed write is reported and remembered but does not stop the run, so one run names every
    // file that failed. The folder is not created here; if it is missing, the writes fail and the
    // exit code is 1.
    bool ok = true;
    const auto check = [&ok](bool written, const QString &path) {
        if (!written) {
            QTextStream(stderr) << "cannot write " << path << '\n';
            ok = false;
        }
    };
    for (const auto &[name, image] : out) {
        const QString path = dir.filePath(name + ".png");
        check(image.save(path, "PNG"), path);
    }
    const QString ico = dir.filePath("tessaly.ico");
    check(writeIco(ico, {logo(16), logo(32), logo(48)}), ico);
    // The script names the icon without a folder, which matches the .ico written next to it. If
    // the file does not open, the write is skipped and the check fails.
    QFile rc(dir.filePath("tessaly.rc"));
    check(rc.open(QIODevice::WriteOnly | QIODevice::Text)
              && rc.write("IDI_ICON1 ICON DISCARDABLE \"tessaly.ico\"\n") > 0,
          rc.fileName());
    return ok ? 0 : 1;
}
