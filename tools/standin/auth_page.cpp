// HTML of the authorization page: one small card sized for a phone, no scripts, no outside files.
#include "standin/auth_page.h"

#include "platform/web_text/web_text.h"

namespace standin {
namespace {

// Builds the sign-in page and the short message pages as strings, with the style inlined so that
// one answer carries all but the account pictures. authorizePage and messagePage put together a
// body that starts with brand(), and page() wraps it in the document. Values that come from
// callers go through web_text::htmlEscape where they join the markup. The forms post to
// /oauth/authorize, where the request field says which sign-in is answered and the action field
// says how.
const char* kStyle = R"css(
*{box-sizing:border-box}
body{margin:0;min-height:100vh;font-family:"DejaVu Sans",Arial,sans-serif;color:#1d2340;
 background:linear-gradient(160deg,#1b1f4b 0%,#3a2f7a 60%,#6b3fa0 100%);display:flex;
 align-items:flex-start;justify-content:center;padding:48px 20px}
.card{width:100%;max-width:440px;background:#fff;border-radius:24px;padding:32px 28px 26px;
 box-shadow:0 18px 50px rgba(0,0,0,.35)}
.brand{display:flex;align-items:center;gap:14px;margin-bottom:22px}
.hex{width:54px;height:54px;background:linear-gradient(135deg,#ffb84d,#ff6f61);
 clip-path:polygon(25% 5%,75% 5%,100% 50%,75% 95%,25% 95%,0 50%)}
h1{font-size:24px;margin:0}
.sub{margin:2px 0 0;color:#6a6f8a;font-size:14px}
p.ask{font-size:16px;line-height:1.45;margin:0 0 20px}
.problem{background:#fff0ef;color:#b3261e;border-radius:12px;padding:10px 14px;margin:0 0 16px;font-size:15px}
form{margin:0}
button{width:100%;border:0;border-radius:14px;font-size:17px;font-weight:bold;padding:15px 16px;
 cursor:pointer;font-family:inherit}
.primary{background:#4056d8;color:#fff}
.secondary{background:#eef0f8;color:#3a3f5c;margin-top:12px}
.account{display:flex;align-items:center;gap:14px;text-align:left;background:#4056d8;color:#fff;margin-bottom:12px}
.account img{width:44px;height:44px;border-radius:50%;background:#fff}
.or{display:flex;align-items:center;gap:10px;color:#8a8fa8;font-size:13px;margin:18px 0 14px}
.or:before,.or:after{content:"";flex:1;height:1px;background:#e1e3ee}
label{display:block;font-size:14px;color:#4a4f6a;margin:0 0 6px}
input[type=text]{width:100%;font-size:17px;padding:12px 14px;border:2px solid #d9dcea;border-radius:12px;
 margin-bottom:14px;font-family:inherit}
.foot{margin:18px 0 0;text-align:center;color:#8a8fa8;font-size:13px}
)css";

// The title is taken as plain text and escaped here, while the body is inserted as it stands.
// Callers must therefore escape their values before building the body; escaping it here would show
// the tags as text.
std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
         web_text::htmlEscape(title) + "</title><style>" + kStyle + "</style></head><body><main class=\"card\">" +
         body + "</main></body></html>";
}

std::string brand() {
  return "<div class=\"brand\"><div class=\"hex\"></div><div><h1>Sign in to hexspin</h1>"
         "<p class=\"sub\">Stand-in accounts on this computer</p></div></div>";
}

}  // namespace

std::string authorizePage(const std::string& requestId, const std::vector<Account>& accounts,
                          const std::string& problem) {
  // Repeated in every form below, because a browser sends only the fields of the form whose button
  // was pressed.
  const std::string request =
      "<input type=\"hidden\" name=\"request\" value=\"" + web_text::htmlEscape(requestId) + "\">";
  std::string body = brand();
  body +=
      "<p class=\"ask\">hexspin would like your name, profile picture and e-mail address, to keep your stars "
      "and lives with your account.</p>";
  if (!problem.empty()) body += "<p class=\"problem\">" + web_text::htmlEscape(problem) + "</p>";
  // One form for each account, so the button pressed decides which hidden id is sent; no script is
  // needed. With no accounts the loop adds nothing and the divider after it is left out too.
  for (const auto& a : accounts) {
    const std::string name = web_text::htmlEscape(a.firstName + " " + a.lastName);
    body += "<form method=\"post\" action=\"/oauth/authorize\">" + request +
            "<input type=\"hidden\" name=\"action\" value=\"approve\"><input type=\"hidden\" name=\"account\" "
            "value=\"" +
            web_text::htmlEscape(a.id) + "\"><button class=\"account\" type=\"submit\"><img alt=\"\" src=\"/pictures/" +
            web_text::htmlEscape(a.id) + "/88.png\">Continue as " + name + "</button></form>";
  }
  if (!accounts.empty()) body += "<div class=\"or\">or a new account</div>";
  // Sends names instead of an account id, for example action=approve, first_name=Ada,
  // last_name=Lovelace. The required and maxlength limits hold only in the browser; a request
  // posted directly, as the tests do, does not pass through them.
  body += "<form method=\"post\" action=\"/oauth/authorize\">" + request +
          "<input type=\"hidden\" name=\"action\" value=\"approve\">"
          "<label for=\"first\">First name</label>"
          "<input type=\"text\" id=\"first\" name=\"first_name\" maxlength=\"40\" required autocomplete=\"given-name\">"
          "<label for=\"last\">Last name</label>"
          "<input type=\"text\" id=\"last\" name=\"last_name\" maxlength=\"40\" required autocomplete=\"family-name\">"
          "<button class=\"primary\" type=\"submit\">Continue</button></form>";
  // A form of its own: inside the one above, the required name fields would keep the browser from
  // sending Cancel while they are empty.
  body += "<form method=\"post\" action=\"/oauth/authorize\">" + request +
          "<input type=\"hidden\" name=\"action\" value=\"cancel\">"
          "<button class=\"secondary\" type=\"submit\">Cancel</button></form>";
  body += "<p class=\"foot\">Nothing you enter here leaves this computer.</p>";
  return page("Sign in to hexspin", body);
}

// The title is used twice, so it is escaped here for the body and handed to page() unescaped;
// escaping it before that call would escape it twice.
std::string messagePage(const std::string& title, const std::string& text) {
  return page(title, brand() + "<p class=\"ask\"><b>" + web_text::htmlEscape(title) + "</b></p><p class=\"ask\">" +
                         web_text::htmlEscape(text) + "</p>");
}

}  // namespace standin
