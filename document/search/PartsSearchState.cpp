/*
 * Creates the single SharedState on first use and returns it by reference.
 */
#include "document/search/PartsSearchState.h"

namespace PartsSearch {

SharedState& State()
{
    static SharedState state;
    return state;
}

} // namespace PartsSearch
