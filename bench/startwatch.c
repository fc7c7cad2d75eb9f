/* Starts one program on the X display in $DISPLAY and times its start-up.

     startwatch [-s SETTLE_MS] [-t TIMEOUT_MS] -- PROGRAM [ARG...]

   Prints one line:
     map_ms=M paint_ms=P cpu_ms=C rss_kib=R hwm_kib=H

   map_ms    from just before the fork until the server maps the program's
             first top-level window (MapNotify on the root, which needs a
             display with no window manager, so the window is not reparented);
   paint_ms  until that window first holds pixels that are not all equal: the
             DAMAGE extension tells when something drew into the window, and
             only then is the window's image read, so nothing is polled;
   cpu_ms    the CPU time all the program's threads had used by the first
             paint (the schedstat of each of its tasks): less disturbed than
             wall time by other work on the machine;
   rss_kib, hwm_kib
             VmRSS and VmHWM of the process, read SETTLE_MS after the first
             paint (default 1000), before it is sent SIGTERM.

   The display's root window should be uniform (Xvfb -br), since a window
   whose background is None shows whatever lies beneath it until painted.
   The pointer is moved to the screen's bottom-right corner first, away from
   the measured windows.
   Exit status 0 on success, 1 when the program died or timed out, 2 on
   usage or display errors. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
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

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void sleep_ms(long ms) {
    struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

/* A window vanishing between its MapNotify and our requests on it is not an
   error worth dying for. */
static int ignore_x_error(Display* dpy, XErrorEvent* ev) {
    (void)dpy;
    (void)ev;
    return 0;
}

/* Not all pixels of the window are equal. */
static int window_is_painted(Display* dpy, Window win) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, win, &wa) || wa.map_state != IsViewable) return 0;
    XImage* img = XGetImage(dpy, win, 0, 0, (unsigned)wa.width, (unsigned)wa.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    const unsigned long mask = wa.depth >= 32 ? ~0UL : ((1UL << wa.depth) - 1);
    const unsigned long first = XGetPixel(img, 0, 0) & mask;
    int painted = 0;
    for (int y = 0; y < img->height && !painted; ++y)
        for (int x = 0; x < img->width; ++x)
            if ((XGetPixel(img, x, y) & mask) != first) {
                painted = 1;
                break;
            }
    XDestroyImage(img);
    return painted;
}

/* The _NET_WM_PID of a window, or 0 when it has none (Xt programs set none). */
static long window_pid(Display* dpy, Window win) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = 0;
    Atom prop = XInternAtom(dpy, "_NET_WM_PID", False);
    if (XGetWindowProperty(dpy, win, prop, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = *(long*)data;
    if (data) XFree(data);
    return pid;
}

static long status_kib(pid_t pid, const char* field) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long value = -1;
    const size_t n = strlen(field);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, field, n) == 0 && line[n] == ':') {
            value = strtol(line + n + 1, NULL, 10);
            break;
        }
    fclose(f);
    return value;
}

/* Milliseconds on the CPU of every thread of the process, or -1. */
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    double total = 0;
    struct dirent* entry;
    while ((entry = readdir(dir)) != NULL) {
        if (entry->d_name[0] == '.') continue;
        char file[400];
        snprintf(file, sizeof file, "%s/%s/schedstat", path, entry->d_name);
        FILE* f = fopen(file, "r");
        if (!f) continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1) total += (double)ns / 1e6;
        fclose(f);
    }
    closedir(dir);
    return total;
}

static void stop_child(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) { /* up to 3 s for a clean exit */
        if (waitpid(pid, NULL, WNOHANG) == pid) return;
        sleep_ms(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, NULL, 0);
}

static void usage(void) {
    fprintf(stderr, "usage: startwatch [-s SETTLE_MS] [-t TIMEOUT_MS] -- PROGRAM [ARG...]\n");
    exit(2);
}

int main(int argc, char** argv) {
    int settle_ms = 1000, timeout_ms = 30000, i = 1;
    for (; i < argc; ++i) {
        if (strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (i + 1 >= argc) usage();
        if (strcmp(argv[i], "-s") == 0)
            settle_ms = atoi(argv[++i]);
        else if (strcmp(argv[i], "-t") == 0)
            timeout_ms = atoi(argv[++i]);
        else
            usage();
    }
    if (i >= argc) usage();
    char** command = argv + i;

    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "startwatch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    int damage_event, damage_error;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "startwatch: the display has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    /* The pointer waits in the screen's bottom-right corner, where no measured
       window appears. Xvfb starts with it at the centre, inside a window that
       centres itself and outside one placed at (0, 0): the first would get
       enter and hover handling before its first frame (in Qt, two more round
       trips to the server and a repaint) that the second never gets. */
    XWarpPointer(dpy, None, root, 0, 0, 0, 0, DisplayWidth(dpy, DefaultScreen(dpy)) - 1,
                 DisplayHeight(dpy, DefaultScreen(dpy)) - 1);
    XSync(dpy, False);

    const double t0 = now_ms();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("startwatch: fork");
        return 2;
    }
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        execvp(command[0], command);
        fprintf(stderr, "startwatch: cannot run %s: %s\n", command[0], strerror(errno));
        _exit(127);
    }

    double t_map = -1, t_paint = -1, cpu = -1;
    Window win = None;
    Damage damage = None;
    int reaped = 0;
    struct pollfd pfd = {ConnectionNumber(dpy), POLLIN, 0};
    while (t_paint < 0) {
        const double left = t0 + timeout_ms - now_ms();
        if (left <= 0) break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            reaped = 1;
            break;
        }
        if (!XPending(dpy)) {
            poll(&pfd, 1, left > 50 ? 50 : (int)left + 1);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == MapNotify && win == None && ev.xmap.event == root && !ev.xmap.override_redirect) {
            const long owner = window_pid(dpy, ev.xmap.window);
            if (owner != 0 && owner != pid) continue;
            t_map = now_ms();
            win = ev.xmap.window;
            damage = XDamageCreate(dpy, win, XDamageReportNonEmpty);
            if (window_is_painted(dpy, win)) t_paint = now_ms();
        } else if (ev.type == damage_event + XDamageNotify && win != None) {
            XDamageSubtract(dpy, damage, None, None);
            if (window_is_painted(dpy, win)) t_paint = now_ms();
        }
    }

    int ok = t_paint >= 0;
    if (ok) cpu = cpu_ms(pid);
    long rss = -1, hwm = -1;
    if (ok) {
        sleep_ms(settle_ms);
        rss = status_kib(pid, "VmRSS");
        hwm = status_kib(pid, "VmHWM");
        ok = rss >= 0;
    }
    if (damage != None) XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    if (!reaped) stop_child(pid);
    if (!ok) {
        fprintf(stderr, "startwatch: %s %s\n", command[0],
                t_map < 0 ? "mapped no window" : "painted nothing (or died)");
        return 1;
    }
    printf("map_ms=%.2f paint_ms=%.2f cpu_ms=%.2f rss_kib=%ld hwm_kib=%ld\n", t_map - t0, t_paint - t0, cpu, rss, hwm);
    return 0;
}
