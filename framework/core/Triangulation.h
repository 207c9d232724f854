// Splits a simple polygon, given as ordered 3D vertices lying in a plane, into triangles by ear
// clipping; the plane is chosen by the axis its normal points along (default Y: the x-z plane).
// Only one winding works for a given axis: the other reads as all-concave and finds no ear.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

enum class CompareAxle { X = 0, Y = 1, Z = 2 };

class Triangulation {
 public:
  struct Node {
    int id = 0;
    platform::Vector3 vertex;
    Node* lastNode = nullptr;
    Node* nextNode = nullptr;
  };

  // The ring of remaining vertices.
  class NodeManager {
   public:
    explicit NodeManager(const std::vector<platform::Vector3>& vertexs);
    int LinkedListLength() const { return static_cast<int>(_nodeList.size()); }
    Node* FirstNode() const { return _nodeList.empty() ? nullptr : _nodeList.front(); }
    // Joins the node's neighbours and drops it from the list.
    void Remove(Node* node);

   private:
    std::vector<std::unique_ptr<Node>> storage_;
    std::vector<Node*> _nodeList;
  };

  struct SplitResult {
    std::vector<Node*> raisedVertexs;
    std::vector<Node*> concaveVertexs;
    std::vector<Node*> polygonEars;
  };

  explicit Triangulation(std::vector<platform::Vector3> polygonVertexs);
  void SetCompareAxle(CompareAxle axis) { _compareAxle = axis; }
  // Three vertex indices per triangle, in the order found; none (logged "GetTriangles null")
  // when a step finds no ear.
  std::optional<std::vector<int>> GetTriangles();

 private:
  float axisOf(const platform::Vector3& v) const;
  bool inTriangle(const platform::Vector3& p, const platform::Vector3& a, const platform::Vector3& v,
                  const platform::Vector3& b) const;
  // One clipping step; no value when no ear is left.
  std::optional<SplitResult> split();

  CompareAxle _compareAxle = CompareAxle::Y;
  std::vector<platform::Vector3> _polygonVertexs;
  std::vector<int> _vertexsSequence;
  NodeManager _nodeManager;
};
