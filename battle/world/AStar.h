// A small A* search on a grid of cells with a walkable flag and a step-cost multiplier each, for
// the developer tools' path test. Open and closed lists are plain lists searched linearly and the
// open list is fully re-sorted after each expansion: it is meant for grids of a few hundred cells.
// The battle's monsters walk paths from the platform's grid path finding instead.
#pragma once

#include <functional>
#include <memory>
#include <vector>

struct AStarNode {
  int x = 0;
  int y = 0;
  float f = 0;
  float g = 0;
  float h = 0;
  bool walkable = true;
  // The node it was reached from in the last search (owned by the grid).
  AStarNode* parent = nullptr;
  float costMultiplier = 1;

  AStarNode(int x_, int y_) : x(x_), y(y_) {}
};

class AStarGrid {
 public:
  AStarGrid(int width, int height);

  void setWalkable(int x, int y, bool value);
  // False, and the start (end) kept, for a cell outside the grid.
  bool setStartNode(int x, int y);
  bool setEndNode(int x, int y);
  // Null outside the grid.
  AStarNode* getNode(int x, int y) const;
  AStarNode* startNode() const { return _startNode; }
  AStarNode* endNode() const { return _endNode; }
  int width() const { return _width; }
  int height() const { return _height; }

 private:
  AStarNode* _startNode = nullptr;
  AStarNode* _endNode = nullptr;
  // [y][x]
  std::vector<std::vector<std::unique_ptr<AStarNode>>> _nodes;
  int _height;
  int _width;
};

class AStar {
 public:
  AStar(std::shared_ptr<AStarGrid> grid, bool diagEnabled);

  // From the grid's start to its end; true with the path in `path()`.
  bool search();
  // Start first, end last; empty until a search succeeds.
  const std::vector<AStarNode*>& path() const { return _path; }

 private:
  float diagonal(const AStarNode& node) const;
  static bool inList(const std::vector<AStarNode*>& list, const AStarNode* node);

  std::vector<AStarNode*> _open;
  std::vector<AStarNode*> _closed;
  std::vector<AStarNode*> _path;
  std::function<float(const AStarNode&)> _heuristic;
  float _straightCost = 1;
  float _diagCost = 1.4142135f;
  bool _diagEnabled;
  std::shared_ptr<AStarGrid> _grid;
};
