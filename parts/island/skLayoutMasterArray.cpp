#include "parts/island/skLayoutMasterArray.h"

#include <QDebug>

TESSARO_IMPLEMENT_SERIAL(skLayoutMasterArray, CObject, VERSIONABLE_SCHEMA | 1)

void skLayoutMasterArray::AssertValid() const {}

void skLayoutMasterArray::Dump(QDebug& dc) const
{
    dc << "skLayoutMasterArray" << m_masters.GetSize();
}

int skLayoutMasterArray::Find(const skLayoutMaster& master) const
{
    for (qsizetype i = 0; i < GetSize(); ++i)
        if (GetAt(i)->IsEqual(master))
            return int(i);
    return -1;
}

void skLayoutMasterArray::Serialize(CArchive& ar)
{
    m_masters.SerializeObjects(ar);
}

int skLayoutMasterArray::LoadSaveOle(CCompoundStorage& storage, bool save)
{
    m_masters.LoadSaveElements(storage, save, QStringLiteral("LayoutMasterArray"), true);
    return 1;
}
