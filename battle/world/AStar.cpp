/*
 * Runs a best-first search over grid cells and writes its costs and parent links into the grid's
 * own nodes. The grid needs a start and an end set before search runs; each search clears the two
 * lists and overwrites a cell's old values when it first reaches it. The path is then read
 * backwards along the parents from the end and reversed. Two searchers sharing one grid therefore
 * overwrite each other's node values.
 */
#include "battle/world/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

// A negative size counts as 0. In such an empty grid getNode finds nothing, so no start or end can
// be set and search returns false.
AStarGrid::AStarGrid(int width, int height) : _height(std::max(height, 0)), _width(std::max(width, 0)) {
  _nodes.resize(_height);
  for (int y = 0; y < _height; ++y) {
    _nodes[y].reserve(_width);
    for (int x = 0; x < _width; ++x) _nodes[y].push_back(std::make_unique<AStarNode>(x, y));
  }
}

AStarNode* AStarGrid::getNode(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
  return _nodes[y][x].get();
}

void AStarGrid::setWalkable(int x, int y, bool value) {
  if (AStarNode* n = getNode(x, y)) n->walkable = value;
}

bool AStarGrid::setStartNode(int x, int y) {
  AStarNode* n = getNode(x, y);
  if (!n) return false;
  _startNode = n;
  return true;
}

bool AStarGrid::setEndNode(int x, int y) {
  AStarNode* n = getNode(x, y);
  if (!n) return false;
  _endNode = n;
  return true;
}

AStar::AStar(std::shared_ptr<AStarGrid> grid, bool diagEnabled)
    : _diagEnabled(diagEnabled), _grid(std::move(grid)) {
  _open.reserve(256);
  _closed.reserve(256);
  _heuristic = [this](const AStarNode& n) { return diagonal(n); };
}

// Octile distance to the end node.
float AStar::diagonal(const AStarNode& node) const {
  const AStarNode* end = _grid->endNode();
  int dx = std::abs(node.x - end->x);
  int dy = std::abs(node.y - end->y);
  // The shared part of both distances is walked diagonally, the rest straight: dx 3 and dy 1 give
  // 1.414 * 1 + 1 * (4 - 2) = 3.414.
  int m = std::min(dx, dy);
  return _diagCost * static_cast<float>(m) + _straightCost * static_cast<float>(dx + dy - 2 * m);
}

bool AStar::inList(const std::vector<AStarNode*>& list, const AStarNode* node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

bool AStar::search() {
  // A failed search returns before _path is assigned, so path() still holds the result of the last
  // successful one.
  if (!_grid || !_grid->startNode() || !_grid->endNode()) return false;
  _open.clear();
  _closed.clear();
  AStarNode* current = _grid->startNode();
  AStarNode* end = _grid->endNode();
  current->g = 0;
  current->h = _heuristic(*current);
  current->f = current->g + current->h;
  // With start and end on the same cell the loop is skipped and the path is that single cell.
  while (current != end) {
    // Clamping to the grid keeps getNode from returning null below, where its result is used
    // unchecked.
    int yFrom = std::max(0, current->y - 1), yTo = std::min(_grid->height() - 1, current->y + 1);
    int xFrom = std::max(0, current->x - 1), xTo = std::min(_grid->width() - 1, current->x + 1);
    for (int y = yFrom; y <= yTo; ++y)
      for (int x = xFrom; x <= xTo; ++x) {
        AStarNode* cell = _grid->getNode(x, y);
        if (cell == current || !cell->walkable) continue;
        bool diag = cell->x != current->x && cell->y != current->y;
        // A diagonal needs only its target cell free: it may pass between two blocked cells.
        if (diag && !_diagEnabled) continue;
        float cost = diag ? _diagCost : _straightCost;
        // The multiplier is that of the cell being entered: a diagonal step into a cell with
        // multiplier 2 costs about 2.83.
        float g = current->g + cost * cell->costMultiplier;
        float h = _heuristic(*cell);
        float f = g + h;
        if (inList(_open, cell) || inList(_closed, cell)) {
          // A closed cell so improved stays closed.
          if (cell->f > f) {
            cell->f = f;
            cell->g = g;
            cell->h = h;
            cell->parent = current;
          }
        } else {
          cell->f = f;
          cell->g = g;
          cell->h = h;
          cell->parent = current;
          _open.push_back(cell);
        }
      }
    _closed.push_back(current);
    // Nothing left to expand means the end is cut off, as it is when the end cell itself is not
    // walkable.
    if (_open.empty()) return false;
    // Exchange sort by f: equal values are never swapped, so the earlier find stays first.
    for (size_t i = 0; i < _open.size(); ++i)
      for (size_t j = i + 1; j < _open.size(); ++j)
        if (_open[i]->f > _open[j]->f) std::swap(_open[i], _open[j]);
    current = _open.front();
    _open.erase(_open.begin());
  }
  // At most one visit per cell: a zero or negative cost multiplier could otherwise tie parents
  // into a loop.
  std::vector<AStarNode*> path;
  const size_t cells = static_cast<size_t>(_grid->width()) * static_cast<size_t>(_grid->height());
  // The walk stops at the start explicitly, because the start may still carry a parent from an
  // earlier search.
  for (AStarNode* n = end; n && path.size() < cells; n = n == _grid->startNode() ? nullptr : n->parent)
    path.push_back(n);
  // The cell limit can cut the walk short in a loop of parents, and such a chain does not count as
  // a path.
  if (path.back() != _grid->startNode()) return false;
  std::reverse(path.begin(), path.end());
  _path = std::move(path);
  return true;
}
