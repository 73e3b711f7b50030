// What wires ask of the open document beyond the model's common services: the
// counter that numbers wires (1 in a new document, stored with the layout file).
#pragma once

#include <cstdint>

class IWireDocument
{
public:
    virtual ~IWireDocument() = default;
    virtual std::int32_t GetNextWireNumber() const = 0;
    virtual void SetNextWireNumber(std::int32_t value) = 0;
};
