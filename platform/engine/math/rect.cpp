/*
 * Implements the edge setters, hit tests and text output of the float and int rectangles. Storage
 * is corner plus size, so far edges are computed on demand, and moving a near edge means rewriting
 * the size too. The float tests can first pass through OrderMinMax, which turns negative sizes
 * into ordinary ones, while the int hit test orders its edges inline.
 */
#include "platform/engine/math/rect.h"

namespace engine {

void Rect::setXMin(float v)
{
    // Must be read before x changes, because xMax() is computed from x. With x=2 and width=3,
    // setXMin(4) saves 5 and leaves width 1.
    float oldXMax = xMax();
    x = v;
    width = oldXMax - x;
}

void Rect::setYMin(float v)
{
    float oldYMax = yMax();
    y = v;
    height = oldYMax - y;
}

void Rect::Set(float newX, float newY, float newWidth, float newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
}

bool Rect::Contains(const Vector2& point) const
{
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

namespace {

Rect OrderMinMax(const Rect& r)
{
    Rect out = r;
    if (out.width < 0.0f) {
        // The corner moves while width is still negative: x=5, width=-2 becomes x=3, width=2.
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0.0f) {
        out.y += out.height;
        out.height = -out.height;
    }
    return out;
}

} // namespace

bool Rect::Contains(const Vector3& point, bool allowInverse) const
{
    // Unordered, a negative width puts xMax() below xMin(), so no point can pass.
    if (!allowInverse) return Contains(point);
    return OrderMinMax(*this).Contains(point);
}

bool Rect::Overlaps(const Rect& other) const
{
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const
{
    if (!allowInverse) return Overlaps(other);
    return OrderMinMax(*this).Overlaps(OrderMinMax(other));
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n)
{
    return {Mathf::Lerp(rect.xMin(), rect.xMax(), n.x), Mathf::Lerp(rect.yMin(), rect.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p)
{
    return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), p.x), Mathf::InverseLerp(rect.yMin(), rect.yMax(), p.y)};
}

std::string Rect::ToString(std::string_view format) const
{
    return fmt::format("(x:{}, y:{}, width:{}, height:{})", detail::FormatComponent(x, format),
                       detail::FormatComponent(y, format), detail::FormatComponent(width, format),
                       detail::FormatComponent(height, format));
}

RectInt RectInt::MinMaxRect(int xmin, int ymin, int xmax, int ymax)
{
    return {xmin, ymin, Mathf::WrapSub(xmax, xmin), Mathf::WrapSub(ymax, ymin)};
}

void RectInt::setXMin(int v)
{
    int oldXMax = xMax();
    x = v;
    width = Mathf::WrapSub(oldXMax, x);
}

void RectInt::setYMin(int v)
{
    int oldYMax = yMax();
    y = v;
    height = Mathf::WrapSub(oldYMax, y);
}

void RectInt::SetMinMax(const Vector2Int& min, const Vector2Int& max)
{
    x = min.x;
    y = min.y;
    width = Mathf::WrapSub(max.x, min.x);
    height = Mathf::WrapSub(max.y, min.y);
}

bool RectInt::Contains(const Vector2Int& p) const
{
    // Ordering the edges lets x=5, width=-2 cover cells 3 and 4.
    int x0 = Mathf::Min(xMin(), xMax()), x1 = Mathf::Max(xMin(), xMax());
    int y0 = Mathf::Min(yMin(), yMax()), y1 = Mathf::Max(yMin(), yMax());
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
}

bool RectInt::Overlaps(const RectInt& other) const
{
    return other.xMin() < xMax() && other.xMax() > xMin() && other.yMin() < yMax() && other.yMax() > yMin();
}

void RectInt::ClampToBounds(const RectInt& bounds)
{
    // The four edges are clamped before any field is written, since xMax() depends on x. In bounds
    // 0..10, x=-2 with width=5 becomes x=0, width=3; x=12 collapses to x=10, width=0.
    int x0 = Mathf::Clamp(xMin(), bounds.xMin(), bounds.xMax());
    int y0 = Mathf::Clamp(yMin(), bounds.yMin(), bounds.yMax());
    int x1 = Mathf::Clamp(xMax(), bounds.xMin(), bounds.xMax());
    int y1 = Mathf::Clamp(yMax(), bounds.yMin(), bounds.yMax());
    x = x0;
    y = y0;
    width = Mathf::Max(0, x1 - x0);
    height = Mathf::Max(0, y1 - y0);
}

std::string RectInt::ToString() const { return fmt::format("(x:{}, y:{}, width:{}, height:{})", x, y, width, height); }

} // namespace engine
