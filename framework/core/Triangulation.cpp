/*
 * Cuts a polygon into triangles by clipping one ear per step from a ring of vertices. GetTriangles
 * repeats split until two nodes remain; split sorts the remaining nodes by turn direction, filters
 * out those that cannot be ears, records the first ear's triangle and takes it out of the ring.
 * The axis must be set before GetTriangles, since the turn and inside tests both read it.
 */
#include "framework/core/Triangulation.h"

#include <algorithm>

#include "platform/core/Log.h"

using platform::Vector3;

Triangulation::NodeManager::NodeManager(const std::vector<Vector3>& vertexs) {
  for (size_t i = 0; i < vertexs.size(); ++i) {
    auto n = std::make_unique<Node>();
    n->id = static_cast<int>(i);
    n->vertex = vertexs[i];
    // The raw pointer survives the move below because the node itself stays put on the heap.
    _nodeList.push_back(n.get());
    storage_.push_back(std::move(n));
  }
  size_t count = _nodeList.size();
  for (size_t i = 0; i < count; ++i) {
    _nodeList[i]->lastNode = _nodeList[(i + count - 1) % count];
    _nodeList[i]->nextNode = _nodeList[(i + 1) % count];
  }
}

void Triangulation::NodeManager::Remove(Node* node) {
  node->lastNode->nextNode = node->nextNode;
  node->nextNode->lastNode = node->lastNode;
  // storage_ still owns the node, so pointers to it in a returned SplitResult stay valid.
  _nodeList.erase(std::remove(_nodeList.begin(), _nodeList.end(), node), _nodeList.end());
}

// _nodeManager is built from the member, not the moved-from parameter, so _polygonVertexs must
// stay declared before it.
Triangulation::Triangulation(std::vector<Vector3> polygonVertexs)
    : _polygonVertexs(std::move(polygonVertexs)), _nodeManager(_polygonVertexs) {}

float Triangulation::axisOf(const Vector3& v) const {
  switch (_compareAxle) {
    case CompareAxle::X:
      return v.x;
    case CompareAxle::Y:
      return v.y;
    case CompareAxle::Z:
      return v.z;
  }
  return v.y;
}

bool Triangulation::inTriangle(const Vector3& p, const Vector3& a, const Vector3& v, const Vector3& b) const {
  float c1 = axisOf(Vector3::cross(p - a, p - v));
  float c2 = axisOf(Vector3::cross(p - v, p - b));
  float c3 = axisOf(Vector3::cross(p - b, p - a));
  // Points on an edge count as inside.
  return (c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0);
}

std::optional<Triangulation::SplitResult> Triangulation::split() {
  SplitResult r;
  Node* v = _nodeManager.FirstNode();
  for (int k = 0; k < _nodeManager.LinkedListLength(); ++k, v = v->nextNode) {
    Node* a = v->lastNode;
    Node* b = v->nextNode;
    // Zero, a vertex on a straight run, counts as raised and may become an ear.
    float c = axisOf(Vector3::cross(v->vertex - a->vertex, b->vertex - v->vertex));
    (c > 0 ? r.concaveVertexs : r.raisedVertexs).push_back(v);
    r.polygonEars.push_back(v);
  }
  auto& ears = r.polygonEars;
  ears.erase(std::remove_if(ears.begin(), ears.end(),
                            [&](Node* n) {
                              return std::find(r.concaveVertexs.begin(), r.concaveVertexs.end(), n) !=
                                     r.concaveVertexs.end();
                            }),
             ears.end());
  ears.erase(std::remove_if(ears.begin(), ears.end(),
                            [&](Node* e) {
                              Node* a = e->lastNode;
                              Node* b = e->nextNode;
                              // Starts past b and stops at a, because the triangle's own corners
                              // would count as inside and rule out the ear.
                              for (Node* n = b->nextNode; n != a; n = n->nextNode)
                                if (inTriangle(n->vertex, a->vertex, e->vertex, b->vertex)) return true;
                              return false;
                            }),
             ears.end());
  if (ears.empty()) return std::nullopt;
  Node* ear = ears.front();
  _vertexsSequence.push_back(ear->lastNode->id);
  _vertexsSequence.push_back(ear->id);
  _vertexsSequence.push_back(ear->nextNode->id);
  _nodeManager.Remove(ear);
  return r;
}

std::optional<std::vector<int>> Triangulation::GetTriangles() {
  // A square 0 to 3 in the working winding gives 3,0,1 and then 3,1,2. Fewer than three vertices
  // give an empty list, not nullopt.
  while (_nodeManager.LinkedListLength() > 2) {
    if (!split()) {
      platform::log::info("GetTriangles null");
      return std::nullopt;
    }
  }
  return _vertexsSequence;
}
