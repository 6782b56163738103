"""Shared geometry for the track generator: a turtle that lays a closed centre line out of
straights and arcs, and the same spline sampling the game's track builder does, so distances
written into a track file land where the game puts them."""
import math


class Layout:
    """Straights and arcs from (0, 0) heading +z. Heading angles grow clockwise seen from above
    (a right turn: +z towards +x). Heights are absolute targets at the end of a piece."""

    def __init__(self, name):
        self.name = name
        self.pieces = []  # dicts: kind S/L/R, length or radius+angle, y, free

    def straight(self, length, y=None, free=False):
        self.pieces.append(dict(kind="S", length=length, y=y, free=free))
        return self

    def right(self, radius, angle, y=None):
        self.pieces.append(dict(kind="R", radius=radius, angle=angle, y=y))
        return self

    def left(self, radius, angle, y=None):
        self.pieces.append(dict(kind="L", radius=radius, angle=angle, y=y))
        return self

    def turning(self):
        return sum(p["angle"] if p["kind"] == "R" else -p["angle"] for p in self.pieces if p["kind"] != "S")

    def _walk(self, lengths):
        """End position of the walk with the straights' lengths given; also the control points."""
        x = z = 0.0
        th = 0.0
        for p, L in zip(self.pieces, lengths):
            if p["kind"] == "S":
                x += math.sin(th) * L
                z += math.cos(th) * L
            else:
                sgn = 1 if p["kind"] == "R" else -1
                a = math.radians(p["angle"]) * sgn
                r = p["radius"]
                # chord of the arc
                cx = x + math.cos(th) * r * sgn
                cz = z - math.sin(th) * r * sgn
                th2 = th + a
                x = cx - math.cos(th2) * r * sgn
                z = cz + math.sin(th2) * r * sgn
                th = th2
        return x, z

    def solve(self):
        """Sets the two free straights so the loop closes exactly."""
        free = [i for i, p in enumerate(self.pieces) if p.get("free")]
        assert len(free) == 2, self.name + ": mark exactly two straights free"
        assert abs(self.turning() % 360) < 1e-6, self.name + ": turning is %.1f" % self.turning()
        base = [p.get("length", 0) for p in self.pieces]
        for i in free:
            base[i] = 0.0
        x0, z0 = self._walk(base)
        cols = []
        for i in free:
            l = list(base)
            l[i] = 1.0
            x, z = self._walk(l)
            cols.append((x - x0, z - z0))
        (a, c), (b, d) = cols
        det = a * d - b * c
        assert abs(det) > 1e-6, self.name + ": free straights are parallel"
        # solve [a b; c d] [u v] = -[x0 z0]
        u = (-x0 * d + b * z0) / det
        v = (-a * z0 + c * x0) / det
        self.pieces[free[0]]["length"] = u
        self.pieces[free[1]]["length"] = v
        return u, v

    def control_points(self, straight_step=45.0, arc_step_deg=20.0, arc_step_len=35.0):
        """Points along the layout (the first at the start), each with x, z, y, bank, and the
        piece it belongs to; heights run linearly between the pieces' targets."""
        pts = []
        x = z = 0.0
        th = 0.0
        y = 0.0
        s = 0.0
        marks = []  # (start distance, end distance, piece)
        for p in self.pieces:
            y1 = y if p.get("y") is None else p["y"]
            if p["kind"] == "S":
                L = p["length"]
                n = max(1, int(math.ceil(L / straight_step)))
                for k in range(n):
                    f = k / n
                    pts.append(dict(x=x + math.sin(th) * L * f, z=z + math.cos(th) * L * f,
                                    y=y + (y1 - y) * f, bank=0.0))
                x += math.sin(th) * L
                z += math.cos(th) * L
            else:
                sgn = 1 if p["kind"] == "R" else -1
                r = p["radius"]
                A = math.radians(p["angle"])
                L = r * A
                n = max(2, int(math.ceil(max(p["angle"] / arc_step_deg, L / arc_step_len))))
                cx = x + math.cos(th) * r * sgn
                cz = z - math.sin(th) * r * sgn
                bank = sgn * min(5.0, max(2.0, 450.0 / r))
                for k in range(n):
                    f = k / n
                    t = th + A * f * sgn
                    pts.append(dict(x=cx - math.cos(t) * r * sgn, z=cz + math.sin(t) * r * sgn,
                                    y=y + (y1 - y) * f, bank=0.0 if k == 0 else bank))
                th += A * sgn
                x = cx - math.cos(th) * r * sgn
                z = cz + math.sin(th) * r * sgn
            marks.append((s, s + L, p))
            s += L
            y = y1
        assert abs(x) < 1e-3 and abs(z) < 1e-3, "%s: loop does not close (%.2f, %.2f)" % (self.name, x, z)
        assert abs(y) < 1e-6, self.name + ": the loop must end at the height it starts"
        return pts, marks


def catmull(p0, p1, p2, p3, t):
    t2 = t * t
    t3 = t2 * t
    return tuple(0.5 * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


def sample(points, spacing=3.0, width=12.0):
    """The game's sampling of the closed spline: returns (samples, length); a sample is
    (distance, (x, y, z), bank, halfWidth)."""
    n = len(points)
    P = [(p["x"], p.get("y", 0.0), p["z"]) for p in points]
    dense = []
    s = 0.0
    per = 40
    for i in range(n):
        c0, c1, c2, c3 = P[(i - 1) % n], P[i], P[(i + 1) % n], P[(i + 2) % n]
        b1, b2 = points[i].get("bank", 0.0), points[(i + 1) % n].get("bank", 0.0)
        for k in range(per):
            t = k / per
            p = catmull(c0, c1, c2, c3, t)
            if dense:
                s += math.dist(p, dense[-1][0])
            e = t * t * (3 - 2 * t)
            dense.append((p, b1 + (b2 - b1) * e, s))
    total = s + math.dist(dense[0][0], dense[-1][0])
    count = max(8, int(round(total / spacing)))
    step = total / count
    out = []
    k = 0
    for i in range(count):
        want = i * step
        while k + 1 < len(dense) and dense[k + 1][2] < want:
            k += 1
        a = dense[k]
        b = dense[k + 1] if k + 1 < len(dense) else (dense[0][0], dense[0][1], total)
        f = min(1.0, max(0.0, (want - a[2]) / (b[2] - a[2]))) if b[2] > a[2] else 0.0
        c = tuple(u + (v - u) * f for u, v in zip(a[0], b[0]))
        out.append((want, c, a[1] + (b[1] - a[1]) * f, width / 2))
    return out, total


def jump_height(jumps, s):
    h = 0.0
    for j in jumps:
        if j["at"] - j["rampLength"] <= s <= j["at"]:
            u = (s - (j["at"] - j["rampLength"])) / j["rampLength"]
            h = max(h, j["height"] * u * u)
        elif j["at"] < s <= j["at"] + j["landingLength"]:
            u = (s - j["at"]) / j["landingLength"]
            h = max(h, j["height"] * (1 - u * u * (3 - 2 * u)))
    return h


def radii(samples, span=8.0, spacing=3.0):
    """1/curvature at each sample, from neighbours about `span` metres away (like the racing line)."""
    n = len(samples)
    k = max(1, int(round(span / spacing)))
    out = []
    for i in range(n):
        a = samples[(i - k) % n][1]
        b = samples[i][1]
        c = samples[(i + k) % n][1]
        ab = math.hypot(b[0] - a[0], b[2] - a[2])
        bc = math.hypot(c[0] - b[0], c[2] - b[2])
        ca = math.hypot(a[0] - c[0], a[2] - c[2])
        cross = (b[0] - a[0]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[0] - a[0])
        area2 = abs(cross)
        out.append(float("inf") if area2 < 1e-9 else ab * bc * ca / (2 * area2))
    return out


class Polygon:
    """A closed layout from corner points: each corner (x, z, radius, y) is rounded by an arc of
    its radius; a corner with no turn only carries a height. The loop starts 40 % along the
    straight of the first edge, heading along it. Heights run linearly between the corners."""

    def __init__(self, name, corners):
        self.name = name
        self.corners = [dict(x=c[0], z=c[1], r=c[2] if len(c) > 2 else 0, y=c[3] if len(c) > 3 else 0.0)
                        for c in corners]

    def pieces(self):
        C = self.corners
        n = len(C)
        out = []  # per corner: arc (start, end, centre, radius, sign), then the edge's straight
        tang = []
        for i in range(n):
            a, b, c = C[i - 1], C[i], C[(i + 1) % n]
            din = _unit(b["x"] - a["x"], b["z"] - a["z"])
            dout = _unit(c["x"] - b["x"], c["z"] - b["z"])
            cross = din[0] * dout[1] - din[1] * dout[0]
            dot = max(-1.0, min(1.0, din[0] * dout[0] + din[1] * dout[1]))
            th = math.acos(dot)
            t = b["r"] * math.tan(th / 2) if th > 1e-6 else 0.0
            tang.append((t, din, dout, th, cross))
        for i in range(n):
            b, c = C[i], C[(i + 1) % n]
            t, din, dout, th, cross = tang[i]
            t2 = tang[(i + 1) % n][0]
            edge = math.hypot(c["x"] - b["x"], c["z"] - b["z"])
            straight = edge - t - t2
            assert straight >= -1e-6, "%s: corners %d and %d overlap (edge %.0f m, needs %.0f m)" % (
                self.name, i, (i + 1) % n, edge, t + t2)
            out.append(dict(i=i, t=t, din=din, dout=dout, th=th, sign=(1 if cross < 0 else -1), straight=straight,
                            edge=edge, t2=t2))
        return out

    def path(self, step=1.0):
        """Dense points (x, z, y, bank, kind, corner) round the loop from the start."""
        C = self.corners
        n = len(C)
        P = self.pieces()
        pts = []
        for k in range(n):
            i = (k + 0) % n
            pc = P[i]
            b = C[i]
            # arc at corner i
            if pc["t"] > 0:
                r = b["r"]
                L = r * pc["th"]
                m = max(2, int(L / step))
                sx, sz = b["x"] - pc["din"][0] * pc["t"], b["z"] - pc["din"][1] * pc["t"]
                # centre: to the right of the incoming direction for a right turn
                nx, nz = (pc["din"][1], -pc["din"][0]) if pc["sign"] > 0 else (-pc["din"][1], pc["din"][0])
                cx, cz = sx + nx * r, sz + nz * r
                a0 = math.atan2(sx - cx, sz - cz)
                bank = pc["sign"] * min(5.0, max(2.0, 450.0 / r))
                for j in range(m):
                    f = j / m
                    ang = a0 + pc["sign"] * pc["th"] * f
                    pts.append((cx + math.sin(ang) * r, cz + math.cos(ang) * r, bank, "arc", i, f))
            # straight of edge i -> i+1
            c = C[(i + 1) % n]
            sx, sz = b["x"] + pc["dout"][0] * pc["t"], b["z"] + pc["dout"][1] * pc["t"]
            m = max(1, int(pc["straight"] / step))
            for j in range(m):
                f = j / m
                pts.append((sx + pc["dout"][0] * pc["straight"] * f, sz + pc["dout"][1] * pc["straight"] * f,
                            0.0, "straight", i, f))
        return pts, P

    def control_points(self):
        dense, P = self.path()
        n = len(self.corners)
        # start 40 % along the first straight
        first = [k for k, p in enumerate(dense) if p[3] == "straight" and p[4] == 0]
        s0 = first[int(0.4 * len(first))]
        dense = dense[s0:] + dense[:s0]
        # distances, and where each corner's middle lies for the heights
        dist = [0.0]
        for a, b in zip(dense, dense[1:]):
            dist.append(dist[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        total = dist[-1] + math.hypot(dense[0][0] - dense[-1][0], dense[0][1] - dense[-1][1])
        mids = {}
        for k, p in enumerate(dense):
            if p[4] not in mids and ((p[3] == "arc" and p[5] >= 0.5) or
                                     (p[3] == "straight" and P[p[4]]["t"] == 0)):
                mids[p[4]] = dist[k]
        keys = sorted(mids, key=lambda i: mids[i])
        ys = [(mids[i], self.corners[i]["y"]) for i in keys]

        def height(d):
            for (d0, y0), (d1, y1) in zip(ys, ys[1:]):
                if d0 <= d <= d1:
                    return y0 + (y1 - y0) * (d - d0) / (d1 - d0)
            # wraps past the last corner to the first
            (d0, y0), (d1, y1) = ys[-1], (ys[0][0] + total, ys[0][1])
            dd = d if d >= d0 else d + total
            return y0 + (y1 - y0) * (dd - d0) / (d1 - d0)

        # control points: every 40 m on straights, every ~15 degrees / 30 m on arcs
        out = []
        last = -1e9
        lastkind = None
        for k, p in enumerate(dense):
            d = dist[k]
            if p[3] == "arc":
                r = self.corners[p[4]]["r"]
                gap = min(30.0, r * math.radians(15))
            else:
                gap = 40.0
            # a change of piece gets its own point, unless one lies within a few metres
            if d - last >= gap or (p[3] != lastkind and d - last >= 8.0):
                out.append(dict(x=p[0], z=p[1], y=height(d), bank=p[2], d=d))
                last = d
                lastkind = p[3]
        # pieces by distance, for placing traps and jumps
        marks = []
        cur = None
        for k, p in enumerate(dense):
            key = (p[3], p[4])
            if cur is None or cur[2] != key:
                if cur:
                    marks.append((cur[0], dist[k], cur[2]))
                cur = (dist[k], None, key)
        marks.append((cur[0], total, cur[2]))
        return out, marks, total


def _unit(x, z):
    L = math.hypot(x, z)
    return (x / L, z / L)
