/*
 * Gives its callers one shared session, built on first use.
 */
#include "table/table_session.h"

namespace tess::table {

TableSession& tableSession() {
  static TableSession session;
  return session;
}

}  // namespace tess::table
