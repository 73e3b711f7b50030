// Removing the maker attributes (command 33182): the texts of every part master that name the
// product and its maker, and every placed part's price, after the user agreed.
#pragma once

class CCorbelDoc;

namespace MakerAttributes {

// Empties the masters' maker, names, numbers and spec, sets their price text to "0.0" and every
// part's price to 0; the document is marked modified.
void Remove(CCorbelDoc& document);
// The command: asks first, and says when it is done.
void OnDeleteMakerAttributes(CCorbelDoc& document);
void Add();

} // namespace MakerAttributes
