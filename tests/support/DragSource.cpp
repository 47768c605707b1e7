// A drag source for the drop tests: a small window at the screen's top left that offers the URIs
// given on its command line as text/uri-list when the pointer drags from it, as a file manager does.
// It prints a line for each thing a test may wait for, then exits after the drag:
//   ready                    shown
//   begin                    the drag has begun
//   status <window> <accept> a window's answer to the pointer's motion changed what the drop
//                            would do: the window's id, and 1 when it would take a drop there
//   drop accepted|refused    what the target said to the drop
//   end                      the drag is over
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <vector>

namespace {
constexpr int kSize = 80;

std::vector<gchar*> g_uris;

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* pData, guint, guint, gpointer)
{
    gtk_selection_data_set_uris(pData, g_uris.data());
}

void OnDragEnd(GtkWidget*, GdkDragContext* pContext, gpointer)
{
    std::puts(gdk_drag_drop_succeeded(pContext) ? "drop accepted" : "drop refused");
    std::puts("end");
    std::fflush(stdout);
    gtk_main_quit();
}

// GDK's managed drag takes the targets' status messages itself and tells of them only when the action
// the drop would take changes, naming the window that answered; none names the position it answers.
void OnActionChanged(GdkDragContext* pContext, GdkDragAction action, gpointer)
{
    GdkWindow* pDest = gdk_drag_context_get_dest_window(pContext);
    const unsigned long nDest = pDest && GDK_IS_X11_WINDOW(pDest) ? gdk_x11_window_get_xid(pDest) : 0;
    std::printf("status %lu %d\n", nDest, action != 0 ? 1 : 0);
    std::fflush(stdout);
}

void OnDragBegin(GtkWidget*, GdkDragContext* pContext, gpointer)
{
    g_signal_connect(pContext, "action-changed", G_CALLBACK(OnActionChanged), nullptr);
    std::puts("begin");
    std::fflush(stdout);
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer)
{
    std::puts("ready");
    std::fflush(stdout);
    return FALSE;
}
} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    for (int i = 1; i < argc; ++i)
        g_uris.push_back(argv[i]);
    g_uris.push_back(nullptr);

    GtkWidget* pWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(pWindow), kSize, kSize);
    gtk_window_move(GTK_WINDOW(pWindow), 0, 0);
    GtkWidget* pBox = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(pWindow), pBox);
    static const GtkTargetEntry kTargets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(pBox, GDK_BUTTON1_MASK, kTargets, 1, GDK_ACTION_COPY);
    g_signal_connect(pBox, "drag-data-get", G_CALLBACK(OnDragDataGet), nullptr);
    g_signal_connect(pBox, "drag-begin", G_CALLBACK(OnDragBegin), nullptr);
    g_signal_connect(pBox, "drag-end", G_CALLBACK(OnDragEnd), nullptr);
    g_signal_connect(pWindow, "map-event", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect(pWindow, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(pWindow);
    gtk_main();
    return 0;
}
