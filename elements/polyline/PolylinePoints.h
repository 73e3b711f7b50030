// The points of a polyline. They are an ordinary point vector, or, for the arcs and circles of
// an imported drawing, the curve that makes them (with the in-place transforms applied since),
// which holds a few doubles where a circle has 65 points. Reading through Read makes a curve's
// points into a scratch vector that the caller keeps; every other access, and every change,
// makes them the polyline's own first. The points are the same either way, to the last bit.
#pragma once

#include "core/dxf/DxfCurves.h"
#include "core/geometry/skPoint.h"

#include <initializer_list>
#include <memory>
#include <vector>

struct PlanMap;

// Where an in-place transform takes a polyline point (skPolyline::MapPoint).
skPoint MapPolylinePoint(const PlanMap& map, const skPoint& point);

class PolylinePoints
{
public:
    using Vector = std::vector<skPoint>;
    using value_type = skPoint;
    using size_type = Vector::size_type;
    using difference_type = Vector::difference_type;
    using reference = skPoint&;
    using const_reference = const skPoint&;
    using iterator = Vector::iterator;
    using const_iterator = Vector::const_iterator;

    PolylinePoints() = default;
    PolylinePoints(const Vector& points);
    PolylinePoints(Vector&& points);
    PolylinePoints(std::initializer_list<skPoint> points);
    PolylinePoints(const PolylinePoints& other);
    PolylinePoints(PolylinePoints&& other) noexcept;
    PolylinePoints& operator=(const PolylinePoints& other);
    PolylinePoints& operator=(PolylinePoints&& other) noexcept;
    PolylinePoints& operator=(const Vector& points);
    PolylinePoints& operator=(Vector&& points);
    PolylinePoints& operator=(std::initializer_list<skPoint> points);
    ~PolylinePoints();

    // The points become those of curve.
    void SetCurve(const SampledCurve& curve);
    bool IsCurve() const { return m_curve != nullptr; }
    // Takes an in-place transform; false when the points must be mapped one by one instead.
    bool MapCurve(const PlanMap& map);
    // The points to read, made into scratch for a curve.
    const Vector& Read(Vector& scratch) const;

    size_type size() const;
    bool empty() const { return size() == 0; }

    // Everything below works on the points themselves.
    operator const Vector&() const { return Own(); }
    operator Vector&() { return Own(); }
    const skPoint& operator[](size_type i) const { return Own()[i]; }
    skPoint& operator[](size_type i) { return Own()[i]; }
    const skPoint& at(size_type i) const { return Own().at(i); }
    skPoint& at(size_type i) { return Own().at(i); }
    const skPoint& front() const { return Own().front(); }
    skPoint& front() { return Own().front(); }
    const skPoint& back() const { return Own().back(); }
    skPoint& back() { return Own().back(); }
    const skPoint* data() const { return Own().data(); }
    skPoint* data() { return Own().data(); }
    const_iterator begin() const { return Own().begin(); }
    const_iterator end() const { return Own().end(); }
    const_iterator cbegin() const { return Own().cbegin(); }
    const_iterator cend() const { return Own().cend(); }
    iterator begin() { return Own().begin(); }
    iterator end() { return Own().end(); }

    void clear();
    void reserve(size_type n) { Own().reserve(n); }
    void resize(size_type n) { Own().resize(n); }
    void shrink_to_fit() { Own().shrink_to_fit(); }
    void push_back(const skPoint& p) { Own().push_back(p); }
    template <class... Args>
    skPoint& emplace_back(Args&&... args) { return Own().emplace_back(std::forward<Args>(args)...); }
    void pop_back() { Own().pop_back(); }
    template <class... Args>
    iterator insert(const_iterator at, Args&&... args) { return Own().insert(at, std::forward<Args>(args)...); }
    iterator erase(const_iterator at) { return Own().erase(at); }
    iterator erase(const_iterator first, const_iterator last) { return Own().erase(first, last); }
    template <class... Args>
    void assign(Args&&... args) { Own().assign(std::forward<Args>(args)...); }
    void assign(std::initializer_list<skPoint> points) { *this = points; }
    void swap(Vector& other) { Own().swap(other); }

private:
    struct Curve;
    Vector& Own() const
    {
        if (m_curve)
            MakeOwn();
        return m_points;
    }
    void MakeOwn() const;

    mutable Vector m_points;
    mutable std::unique_ptr<Curve> m_curve;
};
