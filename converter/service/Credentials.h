// The scrambled text of stored credentials: the proxy values that another component writes
// ("PxKey", "PxPwd") are read through kvProxyCode::Decode, and an old scrambled sign-in password
// is read once to move it into the credential store. Scrambling is no protection: nothing new
// is stored this way but by the tests and that other component.
#pragma once

#include <QByteArray>

// Results: 0 success; -1 no output; -2 no input; -3 empty input; -4 the result would not fit
// (its length must be below `capacity`).
int ScrambleCredential(QByteArray* out, int capacity, const QByteArray* input, int* length);
int UnscrambleCredential(QByteArray* out, int capacity, const QByteArray* input, int* length);

class kvProxyCode {
public:
    virtual ~kvProxyCode() = default;
    // As UnscrambleCredential, the output cleared first.
    static int Decode(QByteArray* out, int capacity, const QByteArray* input, int* length);
};
