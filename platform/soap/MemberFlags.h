#pragma once

namespace soap {

// Schema facets of a record member, as the runtime reads them; the values are the wire
// contract of the listing (written as the decimal bit set).
enum MemberFlag : int {
    NoFlags = 0,
    Optional = 1,
    Unbounded = 2,
    Nillable = 4,
    Unqualified = 8,
    ElementRef = 128,
};

} // namespace soap
