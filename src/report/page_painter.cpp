// Pango and Cairo come first: GLib's headers use names that Qt's keywords would redefine.
#include <cairo.h>
#include <pango/pangocairo.h>

#include "report/page_painter.h"

#include "report/barcode.h"
#include "report/fonts.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Pango measures in points of 1/72 inch; the painter's user space is millimetres, 25.4 to the inch.
constexpr double kUserUnitsPerInch = 25.4;
// A pen of width 0 draws the finest line that still shows on paper.
constexpr double kHairlineMm = 0.1;
// A line of text up to this much too wide for its frame is drawn narrower to fill it: the
// substitute faces run a little wider than the faces the layouts were measured for, and a caption
// or an amount must not lose its last characters for it. Anything wider is cut at the frame.
constexpr double kMostCondensed = 0.85;

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontDescriptionFree
{
    void operator()(PangoFontDescription *description) const
    {
        pango_font_description_free(description);
    }
};
struct AttrListUnref
{
    void operator()(PangoAttrList *list) const { pango_attr_list_unref(list); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
using AttrListPtr = std::unique_ptr<PangoAttrList, AttrListUnref>;

// One context for every layout of every output: fixed resolution and no hinting, so metrics do
// not depend on the surface or the zoom.
PangoContext *CreateTextContext()
{
    PangoContext *context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(context, kUserUnitsPerInch);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("th"));
    return context;
}

// A single line shows line breaks and tabs as blanks.
QString SingleLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

LayoutPtr CreateLayout(PangoContext *context, const QString &text, const FontRequest &request)
{
    LayoutPtr layout(pango_layout_new(context));
    const FontRequest font = ResolveFont(request);
    FontDescriptionPtr description(pango_font_description_new());
    const QByteArray family = font.family.toUtf8();
    pango_font_description_set_family(description.get(), family.constData());
    pango_font_description_set_size(description.get(), int(std::lround(font.pointSize * PANGO_SCALE)));
    pango_font_description_set_weight(description.get(),
                                      font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout.get(), description.get());
    if (font.underline) {
        AttrListPtr attributes(pango_attr_list_new());
        pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout.get(), attributes.get());
    }
    const QByteArray utf8 = text.toUtf8();
    pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
    return layout;
}

double FromPango(int units)
{
    return double(units) / PANGO_SCALE;
}

// The text layer of a PDF page. Cairo writes the text of a cluster that is one glyph into the
// font's map from glyphs to characters, and the text of any other cluster as the actual text of
// its glyphs. Thai marks are drawn where the letter before them ends, several on one spot, and
// sara am as two glyphs: a reader that orders the glyphs of a page by their places (what most
// viewers copy and search) moves the marks behind the next letter, finds gaps inside words or
// drops a mark, and a reader of the glyph map splits sara am. So every word (the text between
// two blanks) that holds a mark, or a character drawn as several glyphs or none, goes to Cairo
// as one cluster: readers that take the actual text get the word exactly as stored, in its place.
// Words without such characters keep one cluster per glyph, which every reader maps alike.
struct GlyphCluster
{
    int bytes = 0;
    int glyphs = 0;
    bool blank = false;      // only white space
    bool needsWhole = false; // a mark, or not one glyph for one character
};

// Pango's clusters of a left-to-right run, in order: the glyphs sharing a log cluster, each
// cluster's text from its own start to the next one's (the first from the run's start, the last
// to the run's end). Empty when the log clusters do not rise, as they always do left to right.
std::vector<GlyphCluster> PangoClusters(const char *text, const PangoItem *item,
                                        const PangoGlyphString *glyphs,
                                        const std::vector<int> &drawnPerGlyph)
{
    std::vector<GlyphCluster> clusters;
    int start = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        if (i == 0 || glyphs->log_clusters[i] != glyphs->log_clusters[i - 1])
            clusters.push_back({});
        clusters.back().glyphs += drawnPerGlyph[size_t(i)];
        const bool last = i + 1 == glyphs->num_glyphs;
        if (!last && glyphs->log_clusters[i + 1] == glyphs->log_clusters[i])
            continue;
        const int end = last ? item->length : glyphs->log_clusters[i + 1];
        if (end < start || end > item->length)
            return {};
        GlyphCluster &cluster = clusters.back();
        cluster.bytes = end - start;
        const QList<uint> characters = QString::fromUtf8(text + start, cluster.bytes).toUcs4();
        cluster.blank = std::all_of(characters.cbegin(), characters.cend(),
                                    [](uint c) { return QChar::isSpace(c); });
        cluster.needsWhole = cluster.glyphs != 1 || characters.size() != 1 ||
                             std::any_of(characters.cbegin(), characters.cend(),
                                         [](uint c) { return QChar::isMark(c); });
        start = end;
    }
    return clusters;
}

// Cairo's clusters for a run: Pango's, with the clusters of each word that needs it merged into
// one, and a cluster without glyphs joined to its neighbour.
std::vector<cairo_text_cluster_t> TextClusters(const std::vector<GlyphCluster> &pango)
{
    std::vector<cairo_text_cluster_t> clusters;
    int pendingBytes = 0; // of clusters without glyphs before the first with glyphs
    auto add = [&](int bytes, int glyphs) {
        if (glyphs == 0 && clusters.empty()) {
            pendingBytes += bytes;
        } else if (glyphs == 0) {
            clusters.back().num_bytes += bytes;
        } else {
            clusters.push_back({bytes + pendingBytes, glyphs});
            pendingBytes = 0;
        }
    };
    for (size_t i = 0; i < pango.size();) {
        size_t end = i + 1;
        bool whole = pango[i].needsWhole;
        if (!pango[i].blank) {
            for (; end < pango.size() && !pango[end].blank; ++end)
                whole = whole || pango[end].needsWhole;
        }
        if (whole) {
            int bytes = 0, glyphs = 0;
            for (; i < end; ++i) {
                bytes += pango[i].bytes;
                glyphs += pango[i].glyphs;
            }
            add(bytes, glyphs);
        } else {
            for (; i < end; ++i)
                add(pango[i].bytes, pango[i].glyphs);
        }
    }
    if (pendingBytes > 0)
        clusters.clear(); // no glyph drawn: nothing to show
    return clusters;
}

// Draws one shaped run with the left end of its baseline at (x, y). Glyphs Pango leaves empty
// are skipped; a character that no installed face has is drawn as its face's missing glyph.
void ShowGlyphItem(cairo_t *cr, const char *layoutText, const PangoGlyphItem *run, double x,
                   double y)
{
    const PangoItem *item = run->item;
    const PangoGlyphString *glyphs = run->glyphs;
    cairo_scaled_font_t *font =
        item->analysis.font ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font))
                            : nullptr;
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS || glyphs->num_glyphs <= 0)
        return;
    const char *text = layoutText + item->offset;

    std::vector<cairo_glyph_t> drawn;
    std::vector<int> drawnPerGlyph(size_t(glyphs->num_glyphs), 0);
    int position = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo &info = glyphs->glyphs[i];
        if (info.glyph != PANGO_GLYPH_EMPTY && info.glyph != (PANGO_GLYPH_UNKNOWN_FLAG | 0x20)) {
            const unsigned long index = (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) ? 0 : info.glyph;
            drawn.push_back({index, x + FromPango(position + info.geometry.x_offset),
                             y + FromPango(info.geometry.y_offset)});
            drawnPerGlyph[size_t(i)] = 1;
        }
        position += info.geometry.width;
    }
    if (drawn.empty())
        return;

    // Right to left, the glyphs run against the text: the run is one cluster, as it is when
    // the log clusters make no sense.
    std::vector<cairo_text_cluster_t> clusters;
    if (item->analysis.level % 2 == 0)
        clusters = TextClusters(PangoClusters(text, item, glyphs, drawnPerGlyph));
    if (clusters.empty())
        clusters = {{item->length, int(drawn.size())}};
    cairo_set_scaled_font(cr, font);
    cairo_show_text_glyphs(cr, text, item->length, drawn.data(), int(drawn.size()),
                           clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
}

bool Underlined(const PangoItem *item)
{
    for (GSList *l = item->analysis.extra_attrs; l; l = l->next) {
        const PangoAttribute *attribute = static_cast<const PangoAttribute *>(l->data);
        if (attribute->klass->type == PANGO_ATTR_UNDERLINE &&
            reinterpret_cast<const PangoAttrInt *>(attribute)->value != PANGO_UNDERLINE_NONE)
            return true;
    }
    return false;
}

// Draws a laid-out line with the left end of its baseline at (x, y), underlines included.
void ShowLine(cairo_t *cr, PangoLayoutLine *line, double x, double y)
{
    const char *text = pango_layout_get_text(line->layout);
    int runX = 0;
    for (GSList *l = line->runs; l; l = l->next) {
        const PangoGlyphItem *run = static_cast<const PangoGlyphItem *>(l->data);
        const int width = pango_glyph_string_get_width(run->glyphs);
        ShowGlyphItem(cr, text, run, x + FromPango(runX), y);
        if (Underlined(run->item) && run->item->analysis.font) {
            PangoFontMetrics *metrics = pango_font_get_metrics(run->item->analysis.font,
                                                               run->item->analysis.language);
            const int thickness = pango_font_metrics_get_underline_thickness(metrics);
            const int offset = pango_font_metrics_get_underline_position(metrics);
            pango_font_metrics_unref(metrics);
            cairo_rectangle(cr, x + FromPango(runX), y - FromPango(offset), FromPango(width),
                            FromPango(thickness));
            cairo_fill(cr);
        }
        runX += width;
    }
}

// Where a line of text of width stands in a frame of frameWidth: its left end from the frame's
// left edge, and how much narrower it is drawn.
struct LinePlacement
{
    double offset = 0;
    double condensed = 1;
};

// A line that fits stands as its alignment says. A line too wide, whatever its alignment, starts
// at the frame's left edge, so that its beginning always shows: condensed to fill the frame
// (however much with mustFit), or else cut at the frame's right edge.
LinePlacement PlaceLine(double width, double frameWidth, Align align, bool mustFit)
{
    if (width > frameWidth) {
        if (mustFit || frameWidth >= width * kMostCondensed)
            return {0, frameWidth / width};
        return {};
    }
    switch (align) {
    case Align::Center:
        return {(frameWidth - width) / 2, 1};
    case Align::Right:
        return {frameWidth - width, 1};
    case Align::Left:
        break;
    }
    return {};
}

void SetBlack(cairo_t *cr)
{
    cairo_set_source_rgb(cr, 0, 0, 0);
}

// Strokes the current path with a black pen of width millimetres.
void StrokeBlack(cairo_t *cr, double width)
{
    SetBlack(cr);
    cairo_set_line_width(cr, width > 0 ? width : kHairlineMm);
    cairo_stroke(cr);
}

} // namespace

struct PagePainter::Private
{
    Private() : context(CreateTextContext()) {}
    ~Private()
    {
        for (cairo_surface_t *surface : std::as_const(pictures))
            cairo_surface_destroy(surface);
        g_object_unref(context);
    }

    void paintItem(cairo_t *cr, const PageItem &item);
    // A line of text in its frame; with mustFit it is condensed however much it takes.
    void paintLineOfText(cairo_t *cr, const QString &text, const QRectF &frame,
                         const FontRequest &font, Align align, bool mustFit = false);
    void paintBarcode(cairo_t *cr, const PageItem &item);
    // The height of digits above the baseline in font, in millimetres.
    double digitHeight(const FontRequest &font);
    void paintWrappedText(cairo_t *cr, const PageItem &item);
    void paintLine(cairo_t *cr, const PageItem &item);
    void paintFrame(cairo_t *cr, const PageItem &item);
    void paintPicture(cairo_t *cr, const PageItem &item);
    cairo_surface_t *pictureSurface(const QImage &image);

    PangoContext *context;
    QHash<qint64, cairo_surface_t *> pictures; // by QImage::cacheKey()
    // Shaped lines of text by text and font: the captions, names and units that every page of a
    // document repeats are shaped once.
    QHash<QString, std::shared_ptr<PangoLayout>> lines;
    PangoLayout *lineLayout(const QString &text, const FontRequest &font);
};

void PagePainter::Private::paintItem(cairo_t *cr, const PageItem &item)
{
    switch (item.kind) {
    case ElementKind::Text:
    case ElementKind::Field:
    case ElementKind::PageNumber:
    case ElementKind::Date:
        if (item.text.isEmpty())
            return;
        if (item.wordWrap)
            paintWrappedText(cr, item);
        else
            paintLineOfText(cr, item.text, item.rect, item.font, item.align);
        break;
    case ElementKind::Barcode:
        paintBarcode(cr, item);
        break;
    case ElementKind::Line:
        paintLine(cr, item);
        break;
    case ElementKind::Rectangle:
        paintFrame(cr, item);
        break;
    case ElementKind::Picture:
        paintPicture(cr, item);
        break;
    }
}

PangoLayout *PagePainter::Private::lineLayout(const QString &text, const FontRequest &font)
{
    constexpr qsizetype kMostLines = 20000;
    const QString key = QStringLiteral("%1\x1f%2\x1f%3\x1f%4%5%6")
                            .arg(text, font.family)
                            .arg(font.pointSize)
                            .arg(font.bold)
                            .arg(font.italic)
                            .arg(font.underline);
    if (const auto found = lines.constFind(key); found != lines.constEnd())
        return found->get();
    if (lines.size() >= kMostLines)
        lines.clear();
    std::shared_ptr<PangoLayout> layout(CreateLayout(context, SingleLine(text), font).release(), GObjectUnref());
    lines.insert(key, layout);
    return layout.get();
}

void PagePainter::Private::paintLineOfText(cairo_t *cr, const QString &text, const QRectF &frame,
                                          const FontRequest &font, Align align, bool mustFit)
{
    PangoLayout *layout = lineLayout(text, font);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const LinePlacement place = PlaceLine(FromPango(logical.width), frame.width(), align, mustFit);
    const double baseline = frame.top() + BaselineOffsetMm(font);
    const double y = baseline - FromPango(pango_layout_get_baseline(layout));
    const double lineHeight = std::max(FromPango(logical.height), LineHeightMm(font));

    cairo_save(cr);
    // Marks above and below the line may reach past the frame's height; only its sides cut.
    cairo_rectangle(cr, frame.left(), frame.top() - lineHeight, frame.width(),
                    frame.height() + 2 * lineHeight);
    cairo_clip(cr);
    SetBlack(cr);
    cairo_translate(cr, frame.left() + place.offset, y);
    cairo_scale(cr, place.condensed, 1);
    ShowLine(cr, pango_layout_get_line_readonly(layout, 0), -FromPango(logical.x),
             FromPango(pango_layout_get_baseline(layout)));
    cairo_restore(cr);
}

void PagePainter::Private::paintWrappedText(cairo_t *cr, const PageItem &item)
{
    const LayoutPtr layout = CreateLayout(context, item.text, item.font);
    const QRectF &frame = item.rect;
    pango_layout_set_width(layout.get(), int(std::lround(frame.width() * PANGO_SCALE)));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);

    const double top = frame.top() + BaselineOffsetMm(item.font) -
                       FromPango(pango_layout_get_baseline(layout.get()));
    cairo_save(cr);
    cairo_rectangle(cr, frame.left(), frame.top() - LineHeightMm(item.font), frame.width(),
                    frame.height() + LineHeightMm(item.font));
    cairo_clip(cr);
    SetBlack(cr);
    // Bands do not stretch: the lines that do not fit in the frame's height are left out, the
    // first line always shows.
    PangoLayoutIter *iter = pango_layout_get_iter(layout.get());
    bool first = true;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double bottom = top + FromPango(logical.y + logical.height);
        if (!first && bottom > frame.bottom() + 0.01)
            break;
        first = false;
        // Each line is placed in the frame like a single line of text.
        PangoLayoutLine *line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle lineLogical;
        pango_layout_line_get_extents(line, nullptr, &lineLogical);
        const LinePlacement place =
            PlaceLine(FromPango(lineLogical.width), frame.width(), item.align, false);
        cairo_save(cr);
        cairo_translate(cr, frame.left() + place.offset,
                        top + FromPango(pango_layout_iter_get_baseline(iter)));
        cairo_scale(cr, place.condensed, 1);
        ShowLine(cr, line, -FromPango(lineLogical.x), 0);
        cairo_restore(cr);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_restore(cr);
}

void PagePainter::Private::paintLine(cairo_t *cr, const PageItem &item)
{
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (item.dotted) {
        const double dot = std::max(item.penWidth, kHairlineMm) * 3;
        const double dashes[] = {dot, dot};
        cairo_set_dash(cr, dashes, 2, 0);
    }
    cairo_move_to(cr, item.rect.left(), item.rect.top());
    cairo_line_to(cr, item.rect.right(), item.rect.bottom());
    StrokeBlack(cr, item.penWidth);
    cairo_restore(cr);
}

void PagePainter::Private::paintFrame(cairo_t *cr, const PageItem &item)
{
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(cr, item.rect.left(), item.rect.top(), item.rect.width(), item.rect.height());
    StrokeBlack(cr, item.penWidth);
    cairo_restore(cr);
}

double PagePainter::Private::digitHeight(const FontRequest &font)
{
    const LayoutPtr layout = CreateLayout(context, QStringLiteral("0123456789"), font);
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    return FromPango(pango_layout_get_baseline(layout.get()) - ink.y);
}

// The symbol fills the box's width with its quiet zones; the human-readable text stands on the
// box's foot and the bars fill the height above it, leaving barcodeClearTop free at the top. All
// black on white.
void PagePainter::Private::paintBarcode(cairo_t *cr, const PageItem &item)
{
    QString error;
    const std::optional<BarcodeSymbol> symbol = EncodeBarcode(item.symbology, item.text, &error);
    const QRectF &box = item.rect;
    if (!symbol || symbol->width <= 0 || symbol->barHeight <= 0 || box.isEmpty())
        return;
    constexpr double kTextGapMm = 0.3;
    constexpr double kFootMm = 0.2;
    const double baseline = box.bottom() - kFootMm;
    const double textTop = baseline - BaselineOffsetMm(item.font);
    const double barsTop = box.top() + std::max(0.0, item.barcodeClearTop);
    const double barsBottom = baseline - digitHeight(item.font) - kTextGapMm;
    if (barsBottom <= barsTop)
        return;
    const double sx = box.width() / symbol->width;
    const double sy = (barsBottom - barsTop) / symbol->barHeight;

    cairo_save(cr);
    cairo_rectangle(cr, box.left(), barsTop, box.width(), box.bottom() - barsTop);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    SetBlack(cr);
    for (const QRectF &bar : symbol->bars)
        cairo_rectangle(cr, box.left() + bar.x() * sx, barsTop + bar.y() * sy, bar.width() * sx,
                        bar.height() * sy);
    cairo_fill(cr);
    cairo_restore(cr);

    // Guard bars reach down between the pieces of the text; each piece keeps to its gap.
    QList<QPair<double, double>> guards;
    for (const QRectF &bar : symbol->bars) {
        if (bar.height() > symbol->barHeight * 1.01)
            guards.append({box.left() + bar.left() * sx, box.left() + bar.right() * sx});
    }
    constexpr double kGuardGapMm = 0.2;
    for (const BarcodeSymbol::Text &text : symbol->texts) {
        const double width = text.width * sx;
        const double anchor = box.left() + text.x * sx;
        double left = text.anchor == 1 ? anchor : text.anchor == 2 ? anchor - width : anchor - width / 2;
        double right = left + width;
        const double middle = text.anchor == 1 ? left + 0.01 : text.anchor == 2 ? right - 0.01 : anchor;
        for (const auto &[guardLeft, guardRight] : guards) {
            if (guardRight <= middle)
                left = std::max(left, guardRight + kGuardGapMm);
            else if (guardLeft >= middle)
                right = std::min(right, guardLeft - kGuardGapMm);
        }
        // The encoder lets EAN-13's first digit reach into the margin; here it stays in the box.
        left = std::max(left, box.left());
        right = std::min(right, box.right());
        if (right <= left)
            continue;
        const Align align = text.anchor == 1 ? Align::Left : text.anchor == 2 ? Align::Right : Align::Center;
        paintLineOfText(cr, text.text, QRectF(left, textTop, right - left, LineHeightMm(item.font)),
                        item.font, align, true);
    }
}

cairo_surface_t *PagePainter::Private::pictureSurface(const QImage &image)
{
    if (cairo_surface_t *cached = pictures.value(image.cacheKey()))
        return cached;
    // Qt's premultiplied ARGB32 and Cairo's ARGB32 are the same native-endian words.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.width(), source.height());
    cairo_surface_flush(surface);
    unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const size_t rowBytes = size_t(source.width()) * 4;
    for (int y = 0; data && y < source.height(); ++y)
        std::memcpy(data + size_t(y) * stride, source.constScanLine(y), rowBytes);
    cairo_surface_mark_dirty(surface);
    pictures.insert(image.cacheKey(), surface);
    return surface;
}

void PagePainter::Private::paintPicture(cairo_t *cr, const PageItem &item)
{
    if (item.picture.isNull() || item.rect.isEmpty())
        return;
    cairo_surface_t *surface = pictureSurface(item.picture);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, item.rect.left(), item.rect.top(), item.rect.width(), item.rect.height());
    cairo_clip(cr);
    cairo_translate(cr, item.rect.left(), item.rect.top());
    cairo_scale(cr, item.rect.width() / item.picture.width(),
                item.rect.height() / item.picture.height());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

PagePainter::PagePainter() : d(std::make_unique<Private>()) {}

PagePainter::~PagePainter() = default;

void PagePainter::paint(cairo_t *cr, const Page &page)
{
    pango_cairo_update_context(cr, d->context);
    for (const PageItem &item : page.items)
        d->paintItem(cr, item);
}

QImage RenderPageImage(const Page &page, QSizeF paperMm, double pixelsPerMm)
{
    const int width = std::max(1, int(std::ceil(paperMm.width() * pixelsPerMm)));
    const int height = std::max(1, int(std::ceil(paperMm.height() * pixelsPerMm)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, width, height, int(image.bytesPerLine()));
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, pixelsPerMm, pixelsPerMm);
    PagePainter().paint(cr, page);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return image;
}

double TextWidthMm(const QString &text, const FontRequest &font)
{
    PangoContext *context = CreateTextContext();
    double width = 0;
    {
        const LayoutPtr layout = CreateLayout(context, SingleLine(text), font);
        PangoRectangle logical;
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        width = FromPango(logical.width);
    }
    g_object_unref(context);
    return width;
}
