#pragma once

#include <memory>

#include <QByteArray>

#include "platform/storage/Tree.h"

// Taking a closed compound file's tree apart. A saved or opened layout's tree has a few hundred
// thousand elements: freeing them one by one is a good part of a save or an open that the user
// would wait for, so a large tree goes to a thread of its own; a small one goes at once.
namespace platform::storage {

// Frees the tree (its nodes, then the arena they came from, then the image its streams may lie
// in). Nothing else may refer to any of them.
void releaseTree(std::shared_ptr<StorageNode> root, std::unique_ptr<TreeArena> arena, QByteArray image);

// Returns once every tree handed over so far is freed.
void waitForTreeReleases();

} // namespace platform::storage
