#pragma once
// The steps of the link's upkeep that keepLink runs: the search for ZTree's windows and processes,
// and the claim of one of them.

#include "viewer/ztree/ztree_claim.h"

namespace ovra::viewer::ztree {

// Collects the candidates and claims the first one that passes; true when one was claimed.
bool searchAndClaim(ZtreeClaim& claim, ZbarLink& link, const LinkSystem& system);

// Claims the ZTree whose executable is `executable` for `candidate`'s window; false when refused
// (another /zd folder, or ztr.flg held by another viewer).
bool claimZtree(ZtreeClaim& claim, ZbarLink& link, platform::FileSystem& files,
                const std::string& executable, const Candidate& candidate);

}  // namespace ovra::viewer::ztree
