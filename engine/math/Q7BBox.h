#pragma once
// Eight-corner box for culling. Corner order for the extremes (x0, y0, z0)
// and (x1, y1, z1): 0 (x0,y0,z0), 1 (x0,y1,z0), 2 (x1,y1,z0), 3 (x1,y0,z0),
// 4 (x0,y0,z1), 5 (x0,y1,z1), 6 (x1,y1,z1), 7 (x1,y0,z1). Only the corners
// are used for culling; the rest is derived by ComputePlanes.

class CQ7BBox {
public:
    float corners[8][4] = {};     // x, y, z and one unused float
    float planes[6][4] = {};      // unit normal and one unused float
    float centre[4] = {};
    float orient[9] = {};         // row by row; columns are the edge directions
    float distances[6] = {};
    float edges[3] = {};
    int degenerate = 0;

    // Corners from the extremes, then ComputePlanes.
    void Set(float x0, float y0, float z0, float x1, float y1, float z1);
    // Centre, face planes, orientation and edge lengths from the corners; a
    // box with an edge of squared length below 0.001 is flagged degenerate.
    void ComputePlanes();
};
