// The .NET side of the save-file interop tests, run under mono. The record types are named and
// nested like the game's, so the binary formatter writes and expects the game's class names.
//
//   mono ZooDropInterop.exe gen DIR        writes reference files of every shape in several
//                                          variants to DIR, and DIR/manifest.txt with one line
//                                          per file: name TAB shape TAB canonical text
//   mono ZooDropInterop.exe read MANIFEST  reads every "file TAB shape" line strictly and prints
//                                          file TAB OK TAB canonical TAB exact|differs
//                                          or file TAB ERROR TAB message
//
// "exact" means the formatter, serialising what it read, writes the very same bytes: the file has
// exactly the formatter's records, member names, order and types. The canonical text is shared
// with the C++ test: bools 1/0, ints decimal, floats and doubles as their bits in hex (f/d prefix),
// dates ticks/kind, strings s: plus UTF-8 hex or null, records {a,b}, arrays [a;b].

using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public class ClsData {
    [Serializable] public struct PlaySettingStru {
        public bool FirstGame; public bool TestMode; public bool IsGameCompleted; public bool IsTutorialMode;
        public bool IsUseTurningFource; public int LangSelect; public int JoyPos;
    }
    [Serializable] public struct SoundSettingStru {
        public bool SoundEffect; public bool BgmEffect; public float SoundVolume; public float BgmVolume; public int GameSpeed;
    }
    [Serializable] public struct GamePlayInfoS {
        public double Score_; public double RescueTot_; public int MaxValue_; public int NextValue1_; public int NextValue2_;
        public int ItemUse1_; public int ItemUse2_; public int ItemUse3_; public int ItemUse4_; public double[] PlayRescueCount_;
    }
    [Serializable] public struct GameRankInfo {
        public double RescueCnt; public double Score; public int MaxValue_; public bool CurrPlay; public DateTime WDate;
        public GameRankInfo(double r, double s, int m, bool c, DateTime w) { RescueCnt = r; Score = s; MaxValue_ = m; CurrPlay = c; WDate = w; }
    }
    [Serializable] public struct ADInfoStru {
        public int Kind_; public float timeStd_; public float timeRest_; public string SDate;
        public ADInfoStru(int k, float s, float r, string d) { Kind_ = k; timeStd_ = s; timeRest_ = r; SDate = d; }
    }
}

public class ClsPlay {
    public enum CellState { EMPTY = 0, ACT = 1, Next = 2 }
    [Serializable] public class BeadCellData {
        public int BeadCellidx_; public int Aidx_; public int Value_; public int row_; public int col_;
        public float x_; public float y_; public double Score_; public CellState state_;
        public BeadCellData(int bidx, int aidx, int value, int col, int row, float x, float y, double score, CellState state) {
            BeadCellidx_ = bidx; Aidx_ = aidx; Value_ = value; col_ = col; row_ = row; x_ = x; y_ = y; Score_ = score; state_ = state;
        }
    }
}

// Resolves the game's types by name whatever library name a file carries.
sealed class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = typeof(ClsData).Assembly.GetType(typeName);
        return t ?? Type.GetType(typeName + ", " + assemblyName);
    }
}

static class Canonical {
    static string Hex(byte[] b) { return string.Concat(b.Select(x => x.ToString("x2"))); }
    public static string B(bool v) { return v ? "1" : "0"; }
    public static string I(int v) { return v.ToString(System.Globalization.CultureInfo.InvariantCulture); }
    public static string F(float v) { return "f" + BitConverter.ToUInt32(BitConverter.GetBytes(v), 0).ToString("x8"); }
    public static string D(double v) { return "d" + BitConverter.DoubleToInt64Bits(v).ToString("x16"); }
    public static string T(DateTime v) { return v.Ticks.ToString(System.Globalization.CultureInfo.InvariantCulture) + "/" + v.Kind; }
    public static string S(string v) { return v == null ? "null" : "s:" + Hex(Encoding.UTF8.GetBytes(v)); }
    public static string Ds(double[] v) { return v == null ? "null" : "[" + string.Join(",", v.Select(D)) + "]"; }
    static string Rec(params string[] f) { return "{" + string.Join(",", f) + "}"; }
    static string Arr<T>(T[] a, Func<T, string> f) { return "[" + string.Join(";", a.Select(f)) + "]"; }

    public static string Of(string shape, object o) {
        switch (shape) {
        case "play": { var p = (ClsData.PlaySettingStru)o;
            return Rec(B(p.FirstGame), B(p.TestMode), B(p.IsGameCompleted), B(p.IsTutorialMode), B(p.IsUseTurningFource), I(p.LangSelect), I(p.JoyPos)); }
        case "sound": { var s = (ClsData.SoundSettingStru)o;
            return Rec(B(s.SoundEffect), B(s.BgmEffect), F(s.SoundVolume), F(s.BgmVolume), I(s.GameSpeed)); }
        case "gameinfo": { var g = (ClsData.GamePlayInfoS)o;
            return Rec(D(g.Score_), D(g.RescueTot_), I(g.MaxValue_), I(g.NextValue1_), I(g.NextValue2_), I(g.ItemUse1_), I(g.ItemUse2_), I(g.ItemUse3_), I(g.ItemUse4_), Ds(g.PlayRescueCount_)); }
        case "ranking": return Arr((ClsData.GameRankInfo[])o, r => Rec(D(r.RescueCnt), D(r.Score), I(r.MaxValue_), B(r.CurrPlay), T(r.WDate)));
        case "timers": return Arr((ClsData.ADInfoStru[])o, r => Rec(I(r.Kind_), F(r.timeStd_), F(r.timeRest_), S(r.SDate)));
        case "board": return Arr((ClsPlay.BeadCellData[])o, c => c == null ? "null" :
            Rec(I(c.BeadCellidx_), I(c.Aidx_), I(c.Value_), I(c.row_), I(c.col_), F(c.x_), F(c.y_), D(c.Score_), I((int)c.state_)));
        case "undo": return I((int)o);
        }
        throw new ArgumentException("unknown shape " + shape);
    }

    public static Type TypeOf(string shape) {
        switch (shape) {
        case "play": return typeof(ClsData.PlaySettingStru);
        case "sound": return typeof(ClsData.SoundSettingStru);
        case "gameinfo": return typeof(ClsData.GamePlayInfoS);
        case "ranking": return typeof(ClsData.GameRankInfo[]);
        case "timers": return typeof(ClsData.ADInfoStru[]);
        case "board": return typeof(ClsPlay.BeadCellData[]);
        case "undo": return typeof(int);
        }
        throw new ArgumentException("unknown shape " + shape);
    }
}

static class Program {
    static byte[] Serialize(object o) {
        var ms = new MemoryStream();
        new BinaryFormatter().Serialize(ms, o);
        return ms.ToArray();
    }

    static IEnumerable<Tuple<string, string, object>> Variants() {
        var V = new List<Tuple<string, string, object>>();
        Action<string, string, object> add = (n, s, o) => V.Add(Tuple.Create(n, s, o));

        add("play-korean", "play", new ClsData.PlaySettingStru { FirstGame = true, LangSelect = 1, JoyPos = 1 });
        add("play-english", "play", new ClsData.PlaySettingStru { FirstGame = false, TestMode = true, IsGameCompleted = true, IsTutorialMode = true, IsUseTurningFource = true, LangSelect = 0, JoyPos = 1 });
        add("play-lang2", "play", new ClsData.PlaySettingStru { LangSelect = 2, JoyPos = -7 });

        add("sound-reset", "sound", new ClsData.SoundSettingStru { SoundEffect = true, BgmEffect = true, SoundVolume = 100, BgmVolume = 100, GameSpeed = 2 });
        add("sound-mixed", "sound", new ClsData.SoundSettingStru { SoundEffect = false, BgmEffect = true, SoundVolume = 37.5f, BgmVolume = 0.1f, GameSpeed = 1 });

        add("totals-default", "gameinfo", new ClsData.GamePlayInfoS { NextValue1_ = -1, NextValue2_ = -1, ItemUse1_ = 4, ItemUse2_ = 4, ItemUse3_ = 4, ItemUse4_ = 4, PlayRescueCount_ = new double[23] });
        add("totals-played", "gameinfo", new ClsData.GamePlayInfoS { Score_ = 123456.5, RescueTot_ = 321, MaxValue_ = 17, NextValue1_ = 3, NextValue2_ = 5, ItemUse1_ = 0, ItemUse2_ = 1, ItemUse3_ = 2, ItemUse4_ = 99,
            PlayRescueCount_ = Enumerable.Range(0, 23).Select(i => i * 1.5 + 0.1).ToArray() });
        add("totals-no-array", "gameinfo", new ClsData.GamePlayInfoS { Score_ = 9, ItemUse1_ = 4 });
        add("totals-array-of-5", "gameinfo", new ClsData.GamePlayInfoS { Score_ = 1, PlayRescueCount_ = new double[] { 1, 2, 3, 4, 5 } });
        add("totals-array-empty", "gameinfo", new ClsData.GamePlayInfoS { PlayRescueCount_ = new double[0] });

        var beforeMidnight = new DateTime(2024, 12, 31, 23, 59, 59, DateTimeKind.Local).AddTicks(9999999);
        var midnight = new DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind.Local);
        var rank = new ClsData.GameRankInfo[10];
        rank[0] = new ClsData.GameRankInfo(250, 98765, 15, false, beforeMidnight);
        rank[1] = new ClsData.GameRankInfo(200, 50000, 14, true, midnight);
        rank[2] = new ClsData.GameRankInfo(120, 20000.25, 11, false, new DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind.Utc));
        rank[3] = new ClsData.GameRankInfo(50, 7000, 9, false, new DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind.Unspecified));
        rank[4] = new ClsData.GameRankInfo(3, 12, 2, false, DateTime.MaxValue);
        rank[5] = new ClsData.GameRankInfo(1, 3, 1, false, new DateTime(2023, 3, 26, 2, 30, 0, DateTimeKind.Local));
        add("rank-full", "ranking", rank);
        add("rank-short", "ranking", rank.Take(3).ToArray());
        add("rank-none", "ranking", new ClsData.GameRankInfo[0]);

        add("timers-fresh", "timers", Enumerable.Range(0, 5).Select(i => new ClsData.ADInfoStru(i, 900, 0, null)).ToArray());
        var dated = Enumerable.Range(0, 5).Select(i => new ClsData.ADInfoStru(i, 900, 899.5f - i, null)).ToArray();
        dated[0].SDate = "2025-01-01 00:00:00";
        add("timers-dated", "timers", dated);
        var shared = "2024-12-31 23:59:59";
        var sharing = Enumerable.Range(0, 5).Select(i => new ClsData.ADInfoStru(i, 900, 10 * i, shared)).ToArray();
        sharing[3].SDate = "";
        sharing[4].SDate = "2025년 1월 1일 오전 12:00:00";
        add("timers-shared-strings", "timers", sharing);

        Func<int, ClsPlay.BeadCellData> occupied = i => new ClsPlay.BeadCellData(i, i + 3, (i % 7) + 1, i % 5, i / 5, 100.5f + i, -20.25f * i, i * 10, (ClsPlay.CellState)(i % 3));
        Func<int, ClsPlay.BeadCellData> free = i => new ClsPlay.BeadCellData(i, -1, 0, -1, -1, -1, -1, 0, ClsPlay.CellState.EMPTY);
        add("board-occupied", "board", Enumerable.Range(0, 35).Select(occupied).ToArray());
        add("board-free", "board", Enumerable.Range(0, 35).Select(free).ToArray());
        var holes = Enumerable.Range(0, 35).Select(i => (i == 3 || (i >= 7 && i < 9) || (i >= 20 && i < 34)) ? null : occupied(i)).ToArray();
        add("board-null-runs", "board", holes);
        var twice = Enumerable.Range(0, 35).Select(free).ToArray();
        twice[10] = twice[2];
        twice[2].state_ = ClsPlay.CellState.Next;
        add("board-shared-cell", "board", twice);
        var wide = new ClsPlay.BeadCellData[300];
        wide[1] = occupied(1); wide[299] = occupied(299);
        add("board-long-null-run", "board", wide);
        add("board-all-null", "board", new ClsPlay.BeadCellData[35]);

        add("undo-10", "undo", 10);
        add("undo-0", "undo", 0);
        add("undo-negative", "undo", -1);
        add("undo-max", "undo", int.MaxValue);
        return V;
    }

    static int Gen(string dir) {
        Directory.CreateDirectory(dir);
        var manifest = new StringBuilder();
        foreach (var v in Variants()) {
            File.WriteAllBytes(Path.Combine(dir, v.Item1 + ".nrbf"), Serialize(v.Item3));
            manifest.Append(v.Item1 + ".nrbf\t" + v.Item2 + "\t" + Canonical.Of(v.Item2, v.Item3) + "\n");
        }
        File.WriteAllText(Path.Combine(dir, "manifest.txt"), manifest.ToString());
        return 0;
    }

    static string ReadStrictly(string file, string shape) {
        byte[] bytes = File.ReadAllBytes(file);
        var stream = new MemoryStream(bytes);
        var formatter = new BinaryFormatter { Binder = new AnyLibraryBinder() };
        object o = formatter.Deserialize(stream);
        if (stream.Position != stream.Length) throw new SerializationException((stream.Length - stream.Position) + " bytes after MessageEnd");
        Type expected = Canonical.TypeOf(shape);
        if (o == null || o.GetType() != expected) throw new SerializationException("root is " + (o == null ? "null" : o.GetType().FullName) + ", expected " + expected.FullName);
        bool exact = Serialize(o).SequenceEqual(bytes);
        return "OK\t" + Canonical.Of(shape, o) + "\t" + (exact ? "exact" : "differs");
    }

    static int Read(string manifestPath) {
        string baseDir = Path.GetDirectoryName(Path.GetFullPath(manifestPath));
        foreach (var line in File.ReadAllLines(manifestPath)) {
            if (line.Length == 0) continue;
            var parts = line.Split('\t');
            string result;
            try { result = ReadStrictly(Path.Combine(baseDir, parts[0]), parts[1]); }
            catch (Exception e) { result = "ERROR\t" + e.GetType().Name + ": " + e.Message.Replace('\n', ' ').Replace('\t', ' '); }
            Console.WriteLine(parts[0] + "\t" + result);
        }
        return 0;
    }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "gen") return Gen(args[1]);
        if (args.Length == 2 && args[0] == "read") return Read(args[1]);
        Console.Error.WriteLine("usage: ZooDropInterop.exe gen DIR | read MANIFEST");
        return 2;
    }
}
