// Whether the masters read from one archive carry pick points. Every archive reads them unless a
// loader turns them off for it: the island pattern file reader does so for its second pass over
// a file written without them. The setting belongs to that archive alone and ends with the scope,
// so a failed read never changes how later archives are read.
#pragma once

class CArchive;

class PickPointReading
{
public:
    PickPointReading(const CArchive& ar, bool on);
    ~PickPointReading();
    PickPointReading(const PickPointReading&) = delete;
    PickPointReading& operator=(const PickPointReading&) = delete;

    static bool IsOn(const CArchive& ar);

private:
    const CArchive* m_archive;
    bool m_hadSetting;
    bool m_previous;
};
