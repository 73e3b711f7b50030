/*
 * The customizer event record: the arguments and answers of one customizer event, as the
 * program hands them to the plug-ins in Customizer/. A plug-in written in C or C++ includes
 * this header; nothing here needs a library.
 *
 * The 64-bit binary interface (little-endian, natural alignment, 280 bytes):
 *
 *   offset  width        member
 *   0       u8           Result      boolean answer of the events that return one
 *   1       u8           Result2     answer of On3DViewDrop
 *   2       6 bytes      Reserved
 *   8       u64          Window      the handle of the window concerned
 *   16      14 x i32     Param1 to Param14
 *   72      10 x f64     Real1 to Real10
 *   152     5 x pointer  Text1 to Text5: NUL-terminated UTF-16 text owned by the program
 *   192     11 x u64     Value1 to Value11: integers or addresses; object IDs whole (64 bits)
 *
 * Clear resets Result, Result2, Window, Param1 to Param11, Real1 to Real5 and Value1 to
 * Value9; the texts and the other members keep what the raiser put there.
 */
#ifndef TESSARO_PARTS_TAGCUSTOMEVENT_H
#define TESSARO_PARTS_TAGCUSTOMEVENT_H

#include <stddef.h>
#include <stdint.h>

/* A UTF-16 code unit. */
typedef uint16_t CUSTOMEVENT_CHAR;

#ifdef __cplusplus
#include <cstring>

/* One text of the record: a single pointer to NUL-terminated UTF-16 characters, which the
   text owns. An empty text points to a shared empty string, never null. */
class CustomEventText
{
public:
    CustomEventText() noexcept : m_chars(EmptyChars()) {}
    ~CustomEventText() { Release(); }
    CustomEventText(const CustomEventText&) = delete;
    CustomEventText& operator=(const CustomEventText&) = delete;

    /* Replaces the text by a copy of count code units. */
    void Assign(const char16_t* chars, size_t count)
    {
        char16_t* copy = nullptr;
        if (count > 0) {
            copy = new char16_t[count + 1];
            std::memcpy(copy, chars, count * sizeof(char16_t));
            copy[count] = 0;
        }
        Release();
        m_chars = copy ? copy : EmptyChars();
    }
    void Empty()
    {
        Release();
        m_chars = EmptyChars();
    }
    const char16_t* c_str() const { return m_chars; }
    size_t Length() const
    {
        size_t n = 0;
        while (m_chars[n])
            ++n;
        return n;
    }
    bool IsEmpty() const { return m_chars[0] == 0; }

private:
    static char16_t* EmptyChars()
    {
        static char16_t empty[1] = {0};
        return empty;
    }
    void Release()
    {
        if (m_chars != EmptyChars())
            delete[] m_chars;
    }

    char16_t* m_chars;
};
#define CUSTOMEVENT_TEXT CustomEventText
#else
#define CUSTOMEVENT_TEXT const CUSTOMEVENT_CHAR*
#endif

typedef struct tagCUSTOMEVENT
{
    uint8_t Result;
    uint8_t Result2;
    uint8_t Reserved[6];
    uint64_t Window;
    int32_t Param1, Param2, Param3, Param4, Param5, Param6, Param7;
    int32_t Param8, Param9, Param10, Param11, Param12, Param13, Param14;
    double Real1, Real2, Real3, Real4, Real5, Real6, Real7, Real8, Real9, Real10;
    CUSTOMEVENT_TEXT Text1;
    CUSTOMEVENT_TEXT Text2;
    CUSTOMEVENT_TEXT Text3;
    CUSTOMEVENT_TEXT Text4;
    CUSTOMEVENT_TEXT Text5;
    uint64_t Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8, Value9, Value10, Value11;

#ifdef __cplusplus
    /* Five empty texts, then Clear; the members Clear leaves alone start at zero too. */
    tagCUSTOMEVENT()
        : Result(0), Result2(0), Reserved{}, Window(0), Param12(0), Param13(0), Param14(0), Real6(0),
          Real7(0), Real8(0), Real9(0), Real10(0), Value10(0), Value11(0)
    {
        Clear();
    }
    tagCUSTOMEVENT(const tagCUSTOMEVENT&) = delete;
    tagCUSTOMEVENT& operator=(const tagCUSTOMEVENT&) = delete;

    void Clear()
    {
        Result = 0;
        Result2 = 0;
        Window = 0;
        Param1 = Param2 = Param3 = Param4 = Param5 = Param6 = Param7 = 0;
        Param8 = Param9 = Param10 = Param11 = 0;
        Real1 = Real2 = Real3 = Real4 = Real5 = 0;
        Value1 = Value2 = Value3 = Value4 = Value5 = Value6 = Value7 = Value8 = Value9 = 0;
    }
#endif
} tagCUSTOMEVENT;

#ifdef __cplusplus
#define CUSTOMEVENT_ASSERT(condition, message) static_assert(condition, message)
#else
#define CUSTOMEVENT_ASSERT(condition, message) _Static_assert(condition, message)
#endif

CUSTOMEVENT_ASSERT(sizeof(void*) == 8, "the record's interface is the 64-bit one");
CUSTOMEVENT_ASSERT(sizeof(CUSTOMEVENT_TEXT) == 8, "a text is one pointer");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Result) == 0, "Result");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Result2) == 1, "Result2");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Reserved) == 2, "Reserved");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Window) == 8, "Window");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param1) == 16, "Param1");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param2) == 20, "Param2");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param3) == 24, "Param3");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param4) == 28, "Param4");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param5) == 32, "Param5");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param6) == 36, "Param6");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param7) == 40, "Param7");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param8) == 44, "Param8");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param9) == 48, "Param9");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param10) == 52, "Param10");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param11) == 56, "Param11");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param12) == 60, "Param12");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param13) == 64, "Param13");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Param14) == 68, "Param14");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real1) == 72, "Real1");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real2) == 80, "Real2");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real3) == 88, "Real3");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real4) == 96, "Real4");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real5) == 104, "Real5");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real6) == 112, "Real6");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real7) == 120, "Real7");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real8) == 128, "Real8");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real9) == 136, "Real9");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Real10) == 144, "Real10");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Text1) == 152, "Text1");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Text2) == 160, "Text2");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Text3) == 168, "Text3");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Text4) == 176, "Text4");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Text5) == 184, "Text5");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value1) == 192, "Value1");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value2) == 200, "Value2");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value3) == 208, "Value3");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value4) == 216, "Value4");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value5) == 224, "Value5");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value6) == 232, "Value6");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value7) == 240, "Value7");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value8) == 248, "Value8");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value9) == 256, "Value9");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value10) == 264, "Value10");
CUSTOMEVENT_ASSERT(offsetof(tagCUSTOMEVENT, Value11) == 272, "Value11");
CUSTOMEVENT_ASSERT(sizeof(tagCUSTOMEVENT) == 280, "the record is 280 bytes");

/*
 * Callbacks a plug-in exports (extern "C", by these names) for the events whose records the
 * model fills, with the members each receives.
 */
#ifdef __cplusplus
extern "C" {
#endif

/* 15 OnArrangeParts, 16 OnDeleteParts, 18 OnCutParts: Value6, the object's whole ID. */
typedef void (*PFN_CUSTOMEVENT_OBJECT)(uint64_t objectId);
/* 29 OnNewDocumentMenu: the record's address, &Param7, &Param8. */
typedef void (*PFN_CUSTOMEVENT_NEWDOCUMENTMENU)(tagCUSTOMEVENT* record, int32_t* choice, int32_t* extra);
/* 93 ConvertM3DData: Param7 (0 storing, 1 loading), Value1 (the bytes), Value6 (their count),
   &Value2 (the converted bytes), &Value7 (their count); Result = the answer's low byte. */
typedef int32_t (*PFN_CUSTOMEVENT_CONVERTM3DDATA)(int32_t direction, uint64_t bytes, uint64_t size,
                                                   uint64_t* convertedBytes, uint64_t* convertedSize);
/* 98 FreeData: Value1, a buffer the plug-in handed out before. */
typedef void (*PFN_CUSTOMEVENT_FREEDATA)(uint64_t buffer);

#ifdef __cplusplus
}
#endif

#endif /* TESSARO_PARTS_TAGCUSTOMEVENT_H */
