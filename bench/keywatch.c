/* Times keys in several programs at once on the X display in $DISPLAY: from
   the key event the program acts on to the first drawing into its window.

     keywatch [-r ROUNDS] [-b BLOCK] [-w WARMUP] [-q QUIET_MS] [-t TIMEOUT_MS]
              [-s SHOTS_DIR] CONFIG
     keywatch -k KEYSYM      prints the key's keycode in the server's map

   CONFIG has one entry a line, fields separated by '|':
     program|LABEL|QUIET_MS|X,Y,W,H|COMMAND
                                     started with sh -c; its first top-level
                                     window is the one watched. QUIET_MS: how
                                     long it must draw nothing between keys
                                     (empty: the -q value); X,Y,W,H: where its
                                     display shows results in the window
                                     (empty: not timed apart)
     init|LABEL|KEYS                 typed once the window is up (a mode)
     key|LABEL|KIND|ACT|SETUP|KEY|CLEANUP
                                     one trial: SETUP typed, then KEY, timed
                                     from its press (ACT "press") or its
                                     release (ACT "release"), then CLEANUP
   KEYS, SETUP and CLEANUP are keys separated by spaces, each a keysym name
   with optional modifiers: "5", "KP_Add", "Return", "Alt+h", "Ctrl+h".

   Every program runs for the whole session, its window moved to a place of
   its own so that none covers another (the screen must be large enough).
   Each round takes the programs in a shuffled order (the same orders on
   every run), gives the next one the keyboard focus, types WARMUP untimed
   trials of each kind, then BLOCK timed trials of each kind. Prints one line
   per timed trial:
     LABEL KIND FIRST_MS DISPLAY_MS SETTLED_MS
   FIRST_MS to the first drawing anywhere in the window, DISPLAY_MS to the
   first drawing that touches the display's rectangle ("-" where none is
   given), "fail" for either when nothing was drawn within TIMEOUT_MS;
   SETTLED_MS to the last drawing before the window went quiet. (A
   program that draws its button as pressed on the key's press and shows the
   result later differs in the two.)

   Keys are sent with the XTEST extension on this program's own connection;
   the clock starts just before the request that makes the timed event is
   written to the server and stops when the server's DAMAGE event for the
   program's window has been read (the DAMAGE extension reports drawing
   into the window and into its child windows, each drawing with its
   rectangle). Between keys the program is given QUIET_MS without drawing
   (default 30) to settle. The server's key
   auto-repeat is turned off, so that a key held a little long on a busy
   machine does not repeat.

   With -s, a screenshot (xwd format) of each window is written into
   SHOTS_DIR after each step of the first trial of each kind, to check by
   eye that the keys do what they are meant to.

   Exit status 0 when every program ran, 1 when one died or showed no
   window, 2 on usage or display errors. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPrograms = 12, kMaxKinds = 6, kMaxKeys = 16, kLine = 1024 };

typedef struct {
    KeyCode code;
    KeyCode modifiers[3];
    int modifierCount;
    char name[32];
} Key;

typedef struct {
    Key keys[kMaxKeys];
    int count;
} KeyList;

typedef struct {
    char kind[32];
    int onPress;
    KeyList setup, cleanup;
    Key key;
} Trial;

typedef struct {
    char label[64];
    char command[kLine];
    int quietMs;
    int display[4]; /* x, y, width, height; width 0: none */
    pid_t pid;
    Window window;
    Damage damage;
    KeyList init;
    Trial trials[kMaxKinds];
    int trialCount;
    double lastDamage;        /* when the window was last drawn into */
    double firstDamageSince;  /* the first drawing after `armedAt` */
    double firstDisplaySince; /* the first drawing into the display after `armedAt` */
    double armedAt;
    int shotsTaken[kMaxKinds];
} Program;

static Display* dpy;
static int damageEvent;
static Program programs[kMaxPrograms];
static int programCount;
static int quietMs = 30, timeoutMs = 2000;
static const char* shotsDir;

static double NowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static int IgnoreXError(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static void Die(const char* what) {
    fprintf(stderr, "keywatch: %s\n", what);
    exit(2);
}

static char* Trim(char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    char* end = s + strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n')) *--end = '\0';
    return s;
}

static KeyCode CodeOf(const char* name) {
    const KeySym sym = XStringToKeysym(name);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
    if (!code) {
        fprintf(stderr, "keywatch: no key for \"%s\" in the server's keyboard map\n", name);
        exit(2);
    }
    return code;
}

static void ParseKey(const char* text, Key* key) {
    char buf[64];
    snprintf(buf, sizeof buf, "%s", text);
    snprintf(key->name, sizeof key->name, "%s", text);
    key->modifierCount = 0;
    char* part = buf;
    char* plus;
    while ((plus = strchr(part, '+')) != NULL && plus[1] != '\0') {
        *plus = '\0';
        const char* modifier = strcmp(part, "Alt") == 0     ? "Alt_L"
                               : strcmp(part, "Ctrl") == 0  ? "Control_L"
                               : strcmp(part, "Shift") == 0 ? "Shift_L"
                                                            : NULL;
        if (!modifier || key->modifierCount == 3) Die("unknown modifier in a key");
        key->modifiers[key->modifierCount++] = CodeOf(modifier);
        part = plus + 1;
    }
    key->code = CodeOf(part);
}

static void ParseKeys(char* text, KeyList* list) {
    list->count = 0;
    for (char* tok = strtok(text, " "); tok; tok = strtok(NULL, " ")) {
        if (list->count == kMaxKeys) Die("too many keys in a list");
        ParseKey(tok, &list->keys[list->count++]);
    }
}

static Program* Find(const char* label) {
    for (int i = 0; i < programCount; ++i)
        if (strcmp(programs[i].label, label) == 0) return &programs[i];
    fprintf(stderr, "keywatch: no program \"%s\"\n", label);
    exit(2);
}

/* Splits `line` at '|' into at most `max` fields; returns how many. */
static int Fields(char* line, char** fields, int max) {
    int n = 0;
    char* p = line;
    while (n < max) {
        fields[n++] = p;
        char* bar = strchr(p, '|');
        if (!bar) break;
        *bar = '\0';
        p = bar + 1;
    }
    for (int i = 0; i < n; ++i) fields[i] = Trim(fields[i]);
    return n;
}

static void ReadConfig(const char* path) {
    FILE* f = fopen(path, "r");
    if (!f) Die("cannot read the configuration");
    char line[kLine];
    while (fgets(line, sizeof line, f)) {
        char* fields[8];
        const char* start = Trim(line);
        if (*start == '\0' || *start == '#') continue;
        const int n = Fields(line, fields, 8);
        if (strcmp(fields[0], "program") == 0 && n == 5) {
            if (programCount == kMaxPrograms) Die("too many programs");
            Program* p = &programs[programCount++];
            memset(p, 0, sizeof *p);
            snprintf(p->label, sizeof p->label, "%s", fields[1]);
            p->quietMs = *fields[2] ? atoi(fields[2]) : quietMs;
            if (*fields[3] &&
                sscanf(fields[3], "%d,%d,%d,%d", &p->display[0], &p->display[1], &p->display[2], &p->display[3]) != 4)
                Die("a display is X,Y,W,H");
            snprintf(p->command, sizeof p->command, "%s", fields[4]);
        } else if (strcmp(fields[0], "init") == 0 && n == 3) {
            ParseKeys(fields[2], &Find(fields[1])->init);
        } else if (strcmp(fields[0], "key") == 0 && n == 7) {
            Program* p = Find(fields[1]);
            if (p->trialCount == kMaxKinds) Die("too many kinds of key");
            Trial* t = &p->trials[p->trialCount++];
            snprintf(t->kind, sizeof t->kind, "%s", fields[2]);
            if (strcmp(fields[3], "press") != 0 && strcmp(fields[3], "release") != 0)
                Die("a key is timed from its press or its release");
            t->onPress = strcmp(fields[3], "press") == 0;
            ParseKeys(fields[4], &t->setup);
            ParseKey(fields[5], &t->key);
            ParseKeys(fields[6], &t->cleanup);
        } else {
            fprintf(stderr, "keywatch: cannot read the line: %s\n", start);
            exit(2);
        }
    }
    fclose(f);
}

/* Reads the server's events for up to `ms` (0: only those already here),
   keeping each program's drawing times. */
static void (*onMap)(const XMapEvent* event);

/* Every event is read here. */
static void Handle(const XEvent* ev) {
    if (ev->type == damageEvent + XDamageNotify) {
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)ev;
        const double t = NowMs();
        for (int i = 0; i < programCount; ++i) {
            Program* p = &programs[i];
            if (p->damage != d->damage) continue;
            p->lastDamage = t;
            if (p->armedAt <= 0) continue;
            if (p->firstDamageSince < 0) p->firstDamageSince = t;
            const int* r = p->display;
            const int inside = r[2] > 0 && d->area.x < r[0] + r[2] && d->area.x + d->area.width > r[0] &&
                               d->area.y < r[1] + r[3] && d->area.y + d->area.height > r[1];
            if (inside && p->firstDisplaySince < 0) p->firstDisplaySince = t;
        }
    } else if (ev->type == MapNotify && onMap) {
        onMap(&ev->xmap);
    }
}

static void Pump(double ms) {
    const double until = NowMs() + ms;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            Handle(&ev);
        }
        const double left = until - NowMs();
        if (left <= 0) return;
        poll(&pfd, 1, (int)left + 1);
    }
}

/* Waits until the program has drawn nothing for QUIET_MS (at most 3 s). */
static void WaitQuiet(Program* p) {
    const double give_up = NowMs() + 3000;
    XSync(dpy, False);
    double since = NowMs();
    for (;;) {
        Pump(0);
        const double now = NowMs();
        if (p->lastDamage > since) since = p->lastDamage;
        if (now - since >= p->quietMs || now > give_up) return;
        Pump(p->quietMs - (now - since));
    }
}

static void Send(KeyCode code, int down) {
    XTestFakeKeyEvent(dpy, code, down ? True : False, CurrentTime);
    XFlush(dpy);
}

static void Shot(Program* p, const char* kind, const char* step) {
    char cmd[kLine];
    snprintf(cmd, sizeof cmd, "xwd -silent -id 0x%lx -out '%s/%s-%s-%s.xwd'", (unsigned long)p->window, shotsDir,
             p->label, kind, step);
    if (system(cmd) != 0) fprintf(stderr, "keywatch: screenshot failed: %s\n", cmd);
}

/* Types a key (press and release), each followed by a quiet wait. */
static void Type(Program* p, const Key* k) {
    for (int i = 0; i < k->modifierCount; ++i) Send(k->modifiers[i], 1);
    if (k->modifierCount) WaitQuiet(p);
    Send(k->code, 1);
    WaitQuiet(p);
    Send(k->code, 0);
    WaitQuiet(p);
    for (int i = k->modifierCount - 1; i >= 0; --i) Send(k->modifiers[i], 0);
    if (k->modifierCount) WaitQuiet(p);
}

static void TypeAll(Program* p, const KeyList* keys, const char* kind, const char* step, int shots) {
    for (int i = 0; i < keys->count; ++i) Type(p, &keys->keys[i]);
    if (shots) Shot(p, kind, step);
}

/* One trial: the milliseconds to the first drawing and to the first into
   the display, each -1 when none came, and to the last drawing before the
   window went quiet. */
static void RunTrial(Program* p, int index, double* first, double* display, double* settled) {
    const Trial* t = &p->trials[index];
    const int shots = shotsDir && !p->shotsTaken[index];
    p->shotsTaken[index] = 1;
    TypeAll(p, &t->setup, t->kind, "1-setup", shots);
    const Key* k = &t->key;
    for (int i = 0; i < k->modifierCount; ++i) Send(k->modifiers[i], 1);
    if (k->modifierCount) WaitQuiet(p);
    if (!t->onPress) {
        Send(k->code, 1);
        WaitQuiet(p);
    }
    XSync(dpy, False);
    Pump(0);
    p->firstDamageSince = p->firstDisplaySince = -1;
    p->armedAt = NowMs();
    Send(k->code, t->onPress);
    while ((p->firstDamageSince < 0 || (p->display[2] > 0 && p->firstDisplaySince < 0)) &&
           NowMs() - p->armedAt < timeoutMs)
        Pump(timeoutMs - (NowMs() - p->armedAt));
    *first = p->firstDamageSince < 0 ? -1 : p->firstDamageSince - p->armedAt;
    *display = p->firstDisplaySince < 0 ? -1 : p->firstDisplaySince - p->armedAt;
    const double armedAt = p->armedAt;
    p->armedAt = 0;
    WaitQuiet(p);
    *settled = p->lastDamage - armedAt;
    if (t->onPress) {
        Send(k->code, 0);
        WaitQuiet(p);
    }
    for (int i = k->modifierCount - 1; i >= 0; --i) Send(k->modifiers[i], 0);
    if (k->modifierCount) WaitQuiet(p);
    if (shots) Shot(p, t->kind, "2-key");
    TypeAll(p, &t->cleanup, t->kind, "3-cleanup", shots);
}

static long WindowPid(Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = 0;
    const Atom prop = XInternAtom(dpy, "_NET_WM_PID", False);
    if (XGetWindowProperty(dpy, w, prop, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *(long*)data;
    if (data) XFree(data);
    return pid;
}

static int Claimed(Window w) {
    for (int i = 0; i < programCount; ++i)
        if (programs[i].window == w) return 1;
    return 0;
}

static Program* starting;

static void ClaimWindow(const XMapEvent* ev) {
    if (!starting || starting->window != None || ev->event != DefaultRootWindow(dpy) || ev->override_redirect) return;
    const long owner = WindowPid(ev->window);
    if ((owner != 0 && owner != starting->pid) || Claimed(ev->window)) return;
    starting->window = ev->window;
}

/* Starts the program and waits for its first top-level window (no window
   manager: mapped straight onto the root), then moves it to its place. */
static int Start(Program* p, int slot, int slotWidth, int slotHeight, int columns) {
    p->pid = fork();
    if (p->pid < 0) Die("fork failed");
    if (p->pid == 0) {
        close(ConnectionNumber(dpy));
        execl("/bin/sh", "sh", "-c", p->command, (char*)NULL);
        _exit(127);
    }
    starting = p;
    onMap = ClaimWindow;
    const double give_up = NowMs() + 60000;
    while (p->window == None && NowMs() < give_up) {
        Pump(50);
        if (waitpid(p->pid, NULL, WNOHANG) == p->pid) break;
    }
    onMap = NULL;
    starting = NULL;
    if (p->window == None) return 0;
    p->damage = XDamageCreate(dpy, p->window, XDamageReportRawRectangles);
    XMoveWindow(dpy, p->window, (slot % columns) * slotWidth, (slot / columns) * slotHeight);
    XSync(dpy, False);
    Pump(500); /* the first frames */
    WaitQuiet(p);
    return 1;
}

static void Focus(Program* p) {
    XRaiseWindow(dpy, p->window);
    XSetInputFocus(dpy, p->window, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    WaitQuiet(p);
}

static void Usage(void) {
    fprintf(stderr,
            "usage: keywatch [-r ROUNDS] [-b BLOCK] [-w WARMUP] [-q QUIET_MS] [-t TIMEOUT_MS] [-s SHOTS_DIR] "
            "CONFIG\n");
    exit(2);
}

int main(int argc, char** argv) {
    int rounds = 8, block = 5, warmup = 2, opt;
    const char* keysym = NULL;
    while ((opt = getopt(argc, argv, "r:b:w:q:t:s:k:")) != -1) {
        switch (opt) {
            case 'r': rounds = atoi(optarg); break;
            case 'b': block = atoi(optarg); break;
            case 'w': warmup = atoi(optarg); break;
            case 'q': quietMs = atoi(optarg); break;
            case 't': timeoutMs = atoi(optarg); break;
            case 's': shotsDir = optarg; break;
            case 'k': keysym = optarg; break;
            default: Usage();
        }
    }
    if (keysym) {
        dpy = XOpenDisplay(NULL);
        if (!dpy) Die("cannot open the display");
        printf("%d\n", CodeOf(keysym));
        return 0;
    }
    if (optind + 1 != argc || rounds < 1 || block < 1 || warmup < 0 || quietMs < 1) Usage();

    dpy = XOpenDisplay(NULL);
    if (!dpy) Die("cannot open the display");
    XSetErrorHandler(IgnoreXError);
    int damageError, xtestEvent, xtestError, major, minor;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) Die("the display has no DAMAGE extension");
    if (!XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) Die("the display has no XTEST extension");
    ReadConfig(argv[optind]);
    if (programCount == 0) Die("no program in the configuration");

    const Window root = DefaultRootWindow(dpy);
    const int screenWidth = DisplayWidth(dpy, DefaultScreen(dpy)),
              screenHeight = DisplayHeight(dpy, DefaultScreen(dpy));
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* The pointer waits in the bottom-right corner, over none of the windows. */
    XWarpPointer(dpy, None, root, 0, 0, 0, 0, screenWidth - 1, screenHeight - 1);
    XAutoRepeatOff(dpy);
    XSync(dpy, False);

    const int columns = (programCount + 1) / 2;
    const int slotWidth = screenWidth / columns, slotHeight = screenHeight / 2;
    int status = 0;
    for (int i = 0; i < programCount; ++i) {
        if (!Start(&programs[i], i, slotWidth, slotHeight, columns)) {
            fprintf(stderr, "keywatch: %s showed no window\n", programs[i].label);
            status = 1;
            programs[i].pid = programs[i].pid > 0 ? programs[i].pid : 0;
            continue;
        }
        Focus(&programs[i]);
        TypeAll(&programs[i], &programs[i].init, "init", "done", shotsDir != NULL);
    }

    srand(7); /* the same orders on every run */
    int order[kMaxPrograms];
    for (int r = 0; r < rounds && status == 0; ++r) {
        for (int i = 0; i < programCount; ++i) order[i] = i;
        for (int i = programCount - 1; i > 0; --i) {
            const int j = rand() % (i + 1), t = order[i];
            order[i] = order[j];
            order[j] = t;
        }
        fprintf(stderr, "Round %d of %d\n", r + 1, rounds);
        for (int o = 0; o < programCount; ++o) {
            Program* p = &programs[order[o]];
            if (waitpid(p->pid, NULL, WNOHANG) == p->pid) {
                fprintf(stderr, "keywatch: %s died\n", p->label);
                p->pid = 0;
                status = 1;
                break;
            }
            Focus(p);
            for (int k = 0; k < p->trialCount; ++k) {
                double first, display, settled;
                for (int w = 0; w < warmup; ++w) RunTrial(p, k, &first, &display, &settled);
                for (int b = 0; b < block; ++b) {
                    RunTrial(p, k, &first, &display, &settled);
                    printf("%s %s ", p->label, p->trials[k].kind);
                    printf(first < 0 ? "fail " : "%.3f ", first);
                    printf(p->display[2] == 0 ? "- " : display < 0 ? "fail " : "%.3f ", display);
                    printf("%.3f\n", settled);
                }
            }
            fflush(stdout);
        }
    }

    XAutoRepeatOn(dpy);
    XSync(dpy, False);
    for (int i = 0; i < programCount; ++i) {
        const pid_t pid = programs[i].pid;
        if (pid <= 0) continue;
        kill(pid, SIGTERM);
        int reaped = 0;
        for (int n = 0; n < 300 && !reaped; ++n) {
            reaped = waitpid(pid, NULL, WNOHANG) == pid;
            if (!reaped) {
                struct timespec ts = {0, 10000000L};
                nanosleep(&ts, NULL);
            }
        }
        if (!reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
        }
    }
    XCloseDisplay(dpy);
    return status;
}
