// An axis-aligned box in three dimensions given by two corners in any order;
// the queries normalise. The exchange formats grow it point by point to
// collect the extents of a drawing.
#pragma once

#include "core/geometry/CVector.h"
#include "platform/classlib/Object.h"

class CDoubleRect : public CObject
{
    TESSARO_DECLARE_SERIAL(CDoubleRect)

public:
    CDoubleRect() = default;
    CDoubleRect(const CDoubleRect& other) = default;
    ~CDoubleRect() override = default;

    // Corner 1, then corner 2, each as its four doubles.
    void Serialize(CArchive& ar) override;

    virtual void GetCorner1(CVector& out) const;
    virtual void GetCorner2(CVector& out) const;
    virtual double Width() const;
    virtual double Height() const;
    virtual double Depth() const;
    virtual double MinX() const;
    virtual double MaxX() const;
    virtual double MinY() const;
    virtual double MaxY() const;
    virtual double MinZ() const;
    virtual double MaxZ() const;
    // True when both corners coincide (within the vector tolerance).
    virtual bool IsEmpty() const;
    virtual void Set(const CVector& corner1, const CVector& corner2);
    virtual void SetCorner1(const CVector& corner);
    virtual void SetCorner2(const CVector& corner);
    virtual void Union(const CDoubleRect& other);
    // Grows the box to hold v and normalises it. A new box starts at the origin,
    // so growing it always keeps (0, 0, 0).
    virtual void ExtendTo(const CVector& v);
    virtual CDoubleRect& operator=(const CDoubleRect& other);

private:
    CVector m_corner1;
    CVector m_corner2;
};
